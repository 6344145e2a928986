# The project's two entry points (see README.md):
#   make test   set up the machine, configure, build and run every test through CTest
#   make demo   set up, build and run the main job on the bundled demo data
# and the sanitizer run and the source checks:
#   make asan-test
#   make lint       every C++ source formatted as .clang-format says (CI runs it)
#   make format     format every C++ source in place
#   make tidy       clang-tidy with .clang-tidy over the sources of the default build

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The project's own C++ sources.
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: setup build test asan-test demo clean lint format tidy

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

# The demo workspace is made on the first run in the user's data folder
# ($XDG_DATA_HOME/zeta/demo, else ~/.local/share/zeta/demo) and used again afterwards.
demo: build
	build/default/host/zeta/zeta demo

lint: setup
	@echo "clang-format --dry-run --Werror on $(words $(SOURCES)) sources"
	@clang-format --dry-run --Werror $(SOURCES)

format: setup
	clang-format -i $(SOURCES)

tidy: build
	clang-tidy -p build/default --quiet $(filter %.cpp,$(filter src/% host/% tools/%,$(SOURCES)))

clean:
	rm -rf build
