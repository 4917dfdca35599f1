// Removed once the region cutter lands.
