# The project's two entry points (see README.md):
#   make test   set up the machine, configure, build and run every test through CTest
#   make demo   set up, build and run the main job on the bundled demo data
# and the sanitizer run:
#   make asan-test

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup build test asan-test demo clean

setup:
	bash tools/setup-debian.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

asan-test: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

demo: build
	@echo "make demo: the standalone host 'zeta' that runs the demo job is not built yet." >&2
	@exit 1

clean:
	rm -rf build
