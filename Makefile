# A thin front over CMake: `make demo` and `make check` are all a newcomer needs.
MAKEFLAGS  += --no-print-directory
BUILD      ?= build
ASAN_BUILD ?= build-asan
LINT_BUILD ?= build-lint
INSTALLED_BUILD ?= build-installed
PREFIX     ?= /usr/local
BINDIR     ?= $(PREFIX)/bin
JOBS       ?= $(shell nproc)

# The time stamps in the package are those of the last commit (outside a git
# checkout, of the changelog's latest entry), so that every build of one
# commit gives the same bytes.
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || \
                       dpkg-parsechangelog -l CHANGELOG -S Timestamp 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

.PHONY: all build asan demo check check-installed check-cross memcheck lint bench install package package-check deps clean

all: build

deps:
	@scripts/ensure-packages g++:g++ cmake:cmake make:make /usr/include/gtest/gtest.h:libgtest-dev \
	  groff:groff-base man:man-db dpkg-shlibdeps:dpkg-dev file:file \
	  localedef:libc-bin /usr/share/i18n/locales/de_DE:locales

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only numrep is built; configuring says nothing unless something is wrong.
demo: deps
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target numrep
	@scratch=$$(mktemp -d) && cp examples/numrepin.txt "$$scratch"/ && \
	  (cd "$$scratch" && "$(CURDIR)/$(BUILD)/numrep" </dev/null) && \
	  echo && echo "numrep wrote output.txt from examples/numrepin.txt:" && echo && \
	  cat "$$scratch"/output.txt && echo && rm -rf "$$scratch"

check: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The suite against the six programs in BINDIR, installed ones say, in
# place of this build's own.
check-installed: deps
	cmake -S . -B $(INSTALLED_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCONSOLESUITE_PROGRAMS_DIR=$(abspath $(BINDIR))
	cmake --build $(INSTALLED_BUILD) -j $(JOBS)
	ctest --test-dir $(INSTALLED_BUILD) --output-on-failure -j $(JOBS)

# The suite against the programs built for another Debian architecture, ARCH,
# and run under qemu-user; the tests themselves run here. Each ARCH's GNU
# triplet and qemu's name for its processor:
CROSS_s390x := s390x-linux-gnu s390x
CROSS_arm64 := aarch64-linux-gnu aarch64
CROSS_armhf := arm-linux-gnueabihf arm
CROSS_i386  := i686-linux-gnu i386
CROSS        = $(or $(CROSS_$(ARCH)),$(error ARCH must be s390x, arm64, armhf or i386))
CROSS_BUILD ?= build-cross-$(ARCH)

check-cross: deps
	@scripts/ensure-packages $(word 1,$(CROSS))-g++:g++-$(word 1,$(CROSS)) \
	  qemu-$(word 2,$(CROSS))-static:qemu-user-static
	bash scripts/check-cross $(ARCH) $(CROSS) $(CROSS_BUILD) $(JOBS)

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

# CPack gives the archive's members the modes its own files get: fix them.
package: build
	umask 022 && cmake --build $(BUILD) --target package

# The package as Debian would judge it (lintian, hardening-check), and built
# twice more from copies of the tree at other paths, which must give the
# same bytes.
package-check: package
	@scripts/ensure-packages lintian:lintian hardening-check:devscripts
	bash scripts/package-check $(BUILD)
	bash scripts/reproducible

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(LINT_BUILD) $(INSTALLED_BUILD) build-cross-*
