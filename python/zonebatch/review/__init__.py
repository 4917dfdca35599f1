"""Correcting a corpus run's page files in the browser: `zonebatch review OUT`."""
