# The Debian package built by `make package` (cpack -G DEB). It holds whatever the install()
# rules of the project install, under /usr; a new installed file needs only its install() rule.
# The run-time dependencies are worked out from the programs' shared libraries by
# dpkg-shlibdeps (dpkg-dev), so they follow the libtiff and libjpeg the build linked; zonebatch's
# own, which no library names, are listed here (a run, the report, the workflow engine).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoneforge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zoneforge developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "ground-truth tools for scanned handwritten Arabic pages")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ground-truth tools for scanned handwritten Arabic pages
 zoneforge aligns line transcriptions with line images, cuts lines into
 pieces of Arabic words and words, fits zones to the ink, makes, checks and
 draws page files, binarizes page images and cleans transcriptions.
 zonecut cuts regions out of page images and lists connected components
 with their boxes and outline polygons. zonebatch runs the workflow on every
 page of a corpus, locally or on a cluster, and writes a review report.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zoneforge developers <maintainers@zoneforge.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, python3-yaml, python3-jinja2, python3-pil, snakemake")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-flask")  # zonebatch review
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
