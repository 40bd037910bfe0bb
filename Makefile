# A thin front over CMake: `make demo` and `make check` are all a newcomer
# needs; `make help` lists the rest.
MAKEFLAGS  += --no-print-directory
BUILD      ?= build
ASAN_BUILD ?= build-asan
LINT_BUILD ?= build-lint
INSTALLED_BUILD ?= build-installed
WINDOWS_BUILD ?= build-windows$(if $(MINGW_THREADS),-$(MINGW_THREADS))
PORTABLE_BUILD ?= build-portable
PREFIX     ?= /usr/local
BINDIR     ?= $(PREFIX)/bin
JOBS       ?= $(shell nproc)

# Warnings are errors where the project's own checks build (make check,
# make lint, CI); left unset, a build folder keeps what it was configured
# with, and a new one builds without.
WERROR     ?=
# The tests are built where GoogleTest and MPFR are installed; the programs
# need neither.
TESTING    ?= $(if $(and $(wildcard $(GTEST_HEADER)),$(wildcard $(MPFR_HEADER))),ON,OFF)
GTEST_HEADER = /usr/include/gtest/gtest.h
MPFR_HEADER = /usr/include/mpfr.h

# What each target needs, as scripts/ensure-packages takes it: a command (or
# a file) and the Debian package that provides it. The compiler is the one
# CMake will take: CXX, or else c++.
COMPILER   = $(if $(filter environment command,$(origin CXX)),$(firstword $(CXX)),c++)
BUILD_NEEDS = $(COMPILER):g++ cmake:cmake make:make
TEST_NEEDS = $(GTEST_HEADER):libgtest-dev $(MPFR_HEADER):libmpfr-dev groff:groff-base man:man-db \
  localedef:libc-bin /usr/share/i18n/locales/de_DE:locales
PACKAGE_NEEDS = dpkg-shlibdeps:dpkg-dev file:file
# The Windows builds take Debian's default MinGW-w64 compiler,
# x86_64-w64-mingw32-g++ (of Win32 threads), or, with MINGW_THREADS=posix
# (or win32), x86_64-w64-mingw32-g++-posix (or -win32), each in build
# folders of its own; make check-cross ARCH=windows-i686 takes the same of
# i686-w64-mingw32, for 32-bit Windows.
MINGW_THREADS ?=
MINGW_PROCESSOR = $(if $(filter windows-i686,$(ARCH)),i686,x86_64)
MINGW_CXX  = $(MINGW_PROCESSOR)-w64-mingw32-g++$(if $(MINGW_THREADS),-$(MINGW_THREADS))
MINGW_NEEDS = $(MINGW_CXX):g++-mingw-w64-$(subst _,-,$(MINGW_PROCESSOR))-$(or $(MINGW_THREADS),win32)
MINGW_CONFIGURE = $(if $(MINGW_THREADS),-DCMAKE_CXX_COMPILER=$(MINGW_CXX))
WINDOWS_NEEDS = cmake:cmake make:make $(MINGW_NEEDS) groff:groff-base zip:zip
ENSURE     = @scripts/ensure-packages

# The time stamps in the packages are those of the last commit (outside a
# git checkout, of the changelog's latest entry), so that every build of one
# commit gives the same bytes.
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || \
                       dpkg-parsechangelog -l CHANGELOG -S Timestamp 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$(TESTING) \
  $(if $(WERROR),-DWERROR=$(WERROR))

.PHONY: all build asan demo check check-installed check-portable check-builds check-cross memcheck lint \
  bench install uninstall package rpm package-windows package-check dist deps help clean

all: build ## what a plain make does: make build

help: ## list the targets
	@awk -F ':.*## ' '/^[a-z-]+:.*## / { printf "  make %-16s %s\n", $$1, $$2 }' $(MAKEFILE_LIST)

deps: ## install all that make check needs
	$(ENSURE) $(BUILD_NEEDS) $(TEST_NEEDS) $(PACKAGE_NEEDS)

build: ## build the programs (and the tests, where GoogleTest and MPFR are installed) into build/
	$(ENSURE) $(BUILD_NEEDS)
	@[ $(TESTING) = ON ] || { [ -e $(GTEST_HEADER) ] && [ -e $(MPFR_HEADER) ]; } || \
	  echo "GoogleTest or MPFR is not installed: building without the tests (make check installs them)"
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

asan: ## build the programs and tests with AddressSanitizer and UBSan into build-asan/
	$(ENSURE) $(BUILD_NEEDS) $(GTEST_HEADER):libgtest-dev $(MPFR_HEADER):libmpfr-dev
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DCONSOLESUITE_LOCALE_RERUNS=OFF \
	  $(if $(WERROR),-DWERROR=$(WERROR))
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only numrep is built; configuring says nothing unless something is wrong.
demo: ## build numrep, run it on examples/numrepin.txt and show its report
	$(ENSURE) $(BUILD_NEEDS)
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target numrep
	@scratch=$$(mktemp -d) && cp examples/numrepin.txt "$$scratch"/ && \
	  (cd "$$scratch" && "$(CURDIR)/$(BUILD)/numrep" </dev/null) && \
	  echo && echo "numrep wrote output.txt from examples/numrepin.txt:" && echo && \
	  cat "$$scratch"/output.txt && echo && rm -rf "$$scratch"

check: deps ## build, and run the tests, also under AddressSanitizer + UBSan
	$(MAKE) build asan TESTING=ON WERROR=ON
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The suite against the six programs in BINDIR, installed ones say, in
# place of this build's own.
check-installed: ## run the tests against the programs in BINDIR (default PREFIX/bin)
	$(ENSURE) $(BUILD_NEEDS) $(TEST_NEEDS) $(PACKAGE_NEEDS)
	cmake -S . -B $(INSTALLED_BUILD) -DCMAKE_BUILD_TYPE=Release -DCONSOLESUITE_LOCALE_RERUNS=OFF \
	  -DCONSOLESUITE_PROGRAMS_DIR=$(abspath $(BINDIR)) $(if $(WERROR),-DWERROR=$(WERROR))
	cmake --build $(INSTALLED_BUILD) -j $(JOBS)
	ctest --test-dir $(INSTALLED_BUILD) --output-on-failure -j $(JOBS)

# The suite against programs built with the fallback of every Linux-only
# piece, as macOS and the BSDs build them.
check-portable: deps ## build with the fallbacks other systems take (CONSOLESUITE_PORTABLE) and run the tests
	cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCONSOLESUITE_PORTABLE=ON \
	  -DCONSOLESUITE_LOCALE_RERUNS=OFF -DWERROR=ON
	cmake --build $(PORTABLE_BUILD) -j $(JOBS)
	ctest --test-dir $(PORTABLE_BUILD) --output-on-failure -j $(JOBS)

check-builds: deps ## build and test as distributions do: with dpkg-buildflags, plain cmake, dpkg-buildpackage, no apt-get
	$(ENSURE) dpkg-buildflags:dpkg-dev dh:debhelper /usr/share/build-essential/list:build-essential
	bash scripts/check-builds $(JOBS)

# The suite against the programs built for another Debian architecture, ARCH,
# and run under qemu-user, or built for Windows and run under wine; the tests
# themselves run here. Each ARCH's GNU triplet and emulator (qemu's name for
# its processor, or wine's loader), and the packages that give them:
CROSS_s390x    := s390x-linux-gnu s390x
CROSS_arm64    := aarch64-linux-gnu aarch64
CROSS_armhf    := arm-linux-gnueabihf arm
CROSS_armel    := arm-linux-gnueabi arm
CROSS_i386     := i686-linux-gnu i386
CROSS_ppc64el  := powerpc64le-linux-gnu ppc64le
CROSS_riscv64  := riscv64-linux-gnu riscv64
CROSS_mips64el := mips64el-linux-gnuabi64 mips64el
CROSS_mipsel   := mipsel-linux-gnu mipsel
CROSS_windows  := x86_64-w64-mingw32 wine64
CROSS_windows-i686 := i686-w64-mingw32 wine
CROSS_ARCHS  = s390x, arm64, armhf, armel, i386, ppc64el, riscv64, mips64el, mipsel, windows or windows-i686
CROSS        = $(or $(CROSS_$(ARCH)),$(error ARCH must be $(CROSS_ARCHS)))
CROSS_NEEDS_windows = $(MINGW_NEEDS) /usr/lib/wine/wine64:wine64 setarch:util-linux
# 32-bit wine is Debian's i386 package, which scripts/ensure-packages adds
# that architecture for.
CROSS_NEEDS_windows-i686 = $(MINGW_NEEDS) /usr/lib/wine/wine:wine32:i386 setarch:util-linux
CROSS_NEEDS  = $(or $(CROSS_NEEDS_$(ARCH)),$(word 1,$(CROSS))-g++:g++-$(word 1,$(CROSS)) \
  qemu-$(word 2,$(CROSS))-static:qemu-user-static)
CROSS_BUILD ?= build-cross-$(ARCH)$(if $(and $(filter windows%,$(ARCH)),$(MINGW_THREADS)),-$(MINGW_THREADS))

check-cross: ## run the tests against the programs built for ARCH (s390x, arm64, armhf, armel, i386, ppc64el, riscv64, mips64el, mipsel under qemu-user; windows or windows-i686 under wine; MINGW_THREADS=posix: with the -posix compiler)
	$(ENSURE) $(BUILD_NEEDS) $(TEST_NEEDS) $(PACKAGE_NEEDS)
	$(ENSURE) $(CROSS_NEEDS)
	bash scripts/check-cross $(ARCH) $(CROSS) $(CROSS_BUILD) $(JOBS) $(if $(filter windows%,$(ARCH)),$(MINGW_CONFIGURE))

memcheck: build ## run one session of each program under valgrind
	$(ENSURE) valgrind:valgrind
	bash scripts/memcheck $(BUILD)

lint: ## run clang-tidy, cppcheck and clang-format over every C++ file
	$(ENSURE) $(BUILD_NEEDS) $(GTEST_HEADER):libgtest-dev $(MPFR_HEADER):libmpfr-dev \
	  clang-tidy:clang-tidy cppcheck:cppcheck clang-format:clang-format
	bash scripts/lint $(LINT_BUILD)

bench: build ## time numrep and menustat on ten million numbers
	bash bench/run $(BUILD)

install: build ## install into PREFIX (default /usr/local)
	bash scripts/install $(BUILD) $(PREFIX)

uninstall: ## remove what make install put into PREFIX
	bash scripts/uninstall $(BUILD) $(PREFIX)

# CPack gives the archive's members the modes its own files get: fix them.
package: build ## build the Debian package into build/
	$(ENSURE) $(PACKAGE_NEEDS)
	umask 022 && cmake --build $(BUILD) --target package

rpm: build ## build the RPM package into build/
	$(ENSURE) rpmbuild:rpm
	umask 022 && cd $(BUILD) && cpack -G RPM

# The six programs for 64-bit Windows, built with the MinGW-w64 cross
# compiler, in a zip with their pages as text, the licence and a README.
package-windows: ## build the Windows zip (the programs, their pages, licence, README) into build/
	$(ENSURE) $(WINDOWS_NEEDS)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake $(MINGW_CONFIGURE) \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(if $(WERROR),-DWERROR=$(WERROR))
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target package-windows
	mkdir -p $(BUILD) && cp $(WINDOWS_BUILD)/consolesuite-*-windows-x86_64.zip $(BUILD)/

# The packages as their distributions would judge them (lintian,
# hardening-check, rpmlint), the Windows zip's members, and the Debian
# package and the zip built twice more from copies of the tree at other
# paths, which must give the same bytes.
package-check: package rpm package-windows ## judge the packages and the zip, and rebuild them to compare their bytes
	$(ENSURE) lintian:lintian hardening-check:devscripts rpmlint:rpmlint zipinfo:unzip
	bash scripts/package-check $(BUILD)
	bash scripts/reproducible

# The release tarball: the last commit's tree (uncommitted changes are not in
# it) in one folder, consolesuite-X.Y.Z, of that commit's version. git archive
# gives every member the commit's time, and modes by the umask it is given
# rather than the one of who runs it, and gzip -n puts no name or time in its
# header, so every clone of one commit gives the same bytes.
DIST = consolesuite-${shell git show HEAD:CMakeLists.txt 2>/dev/null | \
  sed -n 's/^project(consolesuite VERSION \([^ ]*\) .*/\1/p'}
dist: ## the release tarball consolesuite-X.Y.Z.tar.gz of the last commit into build/
	@git rev-parse -q --verify HEAD >/dev/null && [ $(DIST) != consolesuite- ] || \
	  { echo "make dist makes the tarball of the last commit: it needs a git checkout" >&2; exit 1; }
	@[ -z "$$(git status --porcelain)" ] || echo "make dist: the uncommitted changes are not in the tarball"
	mkdir -p $(BUILD)
	git -c tar.umask=022 archive --format=tar --prefix=$(DIST)/ -o $(BUILD)/$(DIST).tar HEAD
	gzip -9nf $(BUILD)/$(DIST).tar

clean: ## remove the build folders
	rm -rf $(BUILD) $(ASAN_BUILD) $(LINT_BUILD) $(INSTALLED_BUILD) $(PORTABLE_BUILD) \
	  $(WINDOWS_BUILD) build-windows-* build-cross-*
