// Removed once the driver lands.
