# A thin front over CMake: `make demo` and `make check` are all a newcomer needs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
LINT_BUILD ?= build-lint
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)

.PHONY: all build asan demo check memcheck lint bench install package deps clean

all: build

deps:
	@scripts/ensure-packages g++:g++ cmake:cmake make:make /usr/include/gtest/gtest.h:libgtest-dev \
	  groff:groff-base dpkg-shlibdeps:dpkg-dev file:file \
	  localedef:libc-bin /usr/share/i18n/locales/de_DE:locales

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

demo: build
	@scratch=$$(mktemp -d) && cp examples/numrepin.txt "$$scratch"/ && \
	  (cd "$$scratch" && "$(CURDIR)/$(BUILD)/numrep" </dev/null) && \
	  echo "numrep wrote output.txt from examples/numrepin.txt:" && echo && \
	  cat "$$scratch"/output.txt && echo && rm -rf "$$scratch"

check: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

memcheck: build
	@scripts/ensure-packages valgrind:valgrind
	bash scripts/memcheck $(BUILD)

lint: deps
	@scripts/ensure-packages clang-tidy:clang-tidy cppcheck:cppcheck clang-format:clang-format
	bash scripts/lint $(LINT_BUILD)

bench: build
	bash bench/run $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(LINT_BUILD)
