import sys

from zonebatch.cli import main

sys.exit(main())
