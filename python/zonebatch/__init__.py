"""zonebatch runs the zoneforge workflow over a corpus of page images (see README, "Corpus runs")."""
