# The project's two entry points (see README.md):
#   make test   set up the machine, configure, build and run every test through CTest
#   make demo   set up, build and run the main job on the bundled demo data
# and the sanitizer run, the 32-bit Windows build under Wine and the source checks:
#   make asan-test
#   make win32-test docs/windows-build.md
#   make lint       every C++ source formatted as .clang-format says (CI runs it)
#   make format     format every C++ source in place
#   make tidy       clang-tidy with .clang-tidy over the sources of the default build

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The project's own C++ sources.
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: setup build test asan-test win32-test demo clean lint format tidy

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

# The Windows tests run under Wine in a prefix of their own inside build/, made once, headless.
WINE_ENV = WINEPREFIX=$(CURDIR)/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

win32-test:
	bash tools/setup-win32.sh
	@if [ ! -f build/wine-prefix/system.reg ]; then \
	  echo "win32-test: initialising the Wine prefix build/wine-prefix"; \
	  $(WINE_ENV) wineboot -i >/dev/null 2>&1 && $(WINE_ENV) wineserver -w; \
	fi
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)
	$(WINE_ENV) ctest --preset win32 -j $(JOBS); status=$$?; $(WINE_ENV) wineserver -w; exit $$status

demo: build
	@echo "make demo: the standalone host 'zeta' that runs the demo job is not built yet." >&2
	@exit 1

lint: setup
	@echo "clang-format --dry-run --Werror on $(words $(SOURCES)) sources"
	@clang-format --dry-run --Werror $(SOURCES)

format: setup
	clang-format -i $(SOURCES)

tidy: build
	clang-tidy -p build/default --quiet $(filter %.cpp,$(filter src/% host/% tools/%,$(SOURCES)))

clean:
	rm -rf build
