# The two set-up commands are `make run` and `make test`; both install what is missing first.
# Every build treats warnings as errors.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: setup run test test-tsan bench fuzz fuzz-smoke fuzz-build format format-check clean

setup:
	@scripts/setup

run: setup
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMOOBLE_TESTS=OFF \
	  -DMOOBLE_WERROR=ON
	cmake --build build/release -j $(JOBS) --target mooble mooble-stand-ins
	scripts/run build/release $(ARGS)

# The format check comes first, so that a style slip fails in seconds.
test: setup
	$(MAKE) format-check
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DMOOBLE_SANITIZE=ON -DMOOBLE_WERROR=ON
	cmake --build build/test -j $(JOBS)
	$(MAKE) fuzz-smoke
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build/test -j $(JOBS) --output-on-failure --timeout 300
	$(MAKE) test-tsan

# The tests of the libraries that start threads, with ThreadSanitizer (the list is in
# cmake/Mooble.cmake); the first report fails the run.
test-tsan: setup
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DMOOBLE_TSAN=ON -DMOOBLE_WERROR=ON
	cmake --build build/tsan -j $(JOBS) --target mooble_tsan_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/scripts/tsan.supp \
	  ctest --test-dir build/tsan -j $(JOBS) --output-on-failure --timeout 300

bench: setup
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMOOBLE_TESTS=OFF -DMOOBLE_BENCH=ON \
	  -DMOOBLE_WERROR=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

# libFuzzer targets, in a clang build of their own: `make fuzz` runs each for 60 s, `make
# fuzz-smoke` (part of `make test`) for 20 s.
fuzz-build: setup
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMOOBLE_FUZZ=ON -DMOOBLE_TESTS=OFF -DMOOBLE_WERROR=ON
	cmake --build build/fuzz -j $(JOBS) --target mooble_fuzzers

fuzz: fuzz-build
	FUZZ_SECONDS=60 ctest --test-dir build/fuzz -L fuzz -j $(JOBS) --output-on-failure

fuzz-smoke: fuzz-build
	FUZZ_SECONDS=20 ctest --test-dir build/fuzz -L fuzz -j $(JOBS) --output-on-failure

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check: setup
	JOBS=$(JOBS) scripts/format-check

clean:
	rm -rf build
