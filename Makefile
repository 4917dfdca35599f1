# Set-up, build and test entry points; see README.md.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz

.PHONY: setup setup-build setup-test setup-bench setup-demo build test test-plain test-asan \
        test-fuzz demo bench package clean

# The Debian packages: `setup` installs every set, the others what their target needs
# (scripts/install-deps.sh --dry-run lists the sets).
setup:
	./scripts/install-deps.sh
setup-build:
	./scripts/install-deps.sh build
setup-test:
	./scripts/install-deps.sh build test
setup-bench:
	./scripts/install-deps.sh build bench
setup-demo:
	./scripts/install-deps.sh build demo

build: setup-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test-plain: setup-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZF_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# A short libFuzzer pass over each image reader, the page-file and -replace readers, the
# PAGE-XML reader and the line finder of -lines (clang; seconds per target).
test-fuzz: setup-test
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZF_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target bmp_fuzzer ppm_fuzzer tiff_fuzzer jpeg_fuzzer \
	  page_file_fuzzer replace_fuzzer pagexml_fuzzer lines_fuzzer
	ctest --test-dir $(FUZZ_BUILD) -R fuzz_smoke --output-on-failure

test: test-plain test-fuzz test-asan

# The Debian package of both programs and their manual pages, left in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

demo: setup-demo build
	./scripts/demo.sh $(BUILD)/src/zoneforge/zoneforge demo-out

# Benchmarks on generated A4 pages (not part of the tests).
bench: setup-bench
	bash bench/run_image_bench.sh build-bench
	bash bench/run_paw_bench.sh build-bench
	/usr/bin/python3 bench/alignment_quality.py --zoneforge build-bench/src/zoneforge/zoneforge
	/usr/bin/python3 bench/handwriting_quality.py --zoneforge build-bench/src/zoneforge/zoneforge --rectangles
	bash bench/run_components_bench.sh build-bench
	bash bench/run_textline_bench.sh build-bench
	bash bench/run_genbox_bench.sh build-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench demo-out
