# The two commands of the README: `make run` builds the demonstration
# program (and nothing else) and starts it in this terminal; `make test`
# builds and runs every test: a normal build (the system's compiler, gcc),
# one with clang under AddressSanitizer and UndefinedBehaviorSanitizer that
# also holds the fuzz targets, and the library installed into a temporary
# prefix (a shared build of it too) used by programs outside the tree.

BUILD      ?= build
WEB_BUILD  ?= build-web
ASAN_BUILD ?= build-asan
SHARED_BUILD ?= build-shared
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-normal test-asan test-install deb dist test-web web docs bench pictures clean fuzz

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target vyx_demo
	cd $(BUILD)/demo && ./vyx_demo

test: test-normal test-asan test-install

test-normal: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizer build is clang's, so that one build gives clang's warnings,
# every test under ASan and UBSan, and the libFuzzer targets (every library
# compiled with the fuzzer's coverage hooks, which cost the tests little);
# unoptimised, and no benchmarks (the normal build has them).
ASAN_CONFIG = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	-DVYX_SANITIZE=ON -DVYX_BENCH=OFF -DVYX_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(ASAN_CONFIG) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The normal build installed as it is, and a shared-library Release build
# (the optimisation README's install uses) of the library and demo alone,
# each used from outside the tree.
# The shared build is also the one the Debian packages are made from (for
# /usr): as root with dpkg, they are built, checked by lintian, installed,
# used from /usr and removed again (tests/install/packages.sh).
SHARED_CONFIG = -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DVYX_TESTS=OFF -DVYX_BENCH=OFF \
	-DVYX_EXAMPLES=OFF -DVYX_TOOLS=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib

test-install: test-normal
	cmake -S . -B $(SHARED_BUILD) $(SHARED_CONFIG) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(SHARED_BUILD) -j $(JOBS)
	JOBS=$(JOBS) tests/install/run.sh $(BUILD) $(SHARED_BUILD)
	tests/install/packages.sh $(SHARED_BUILD)

# The Debian packages libvyx0, libvyx-dev and vyx-tools, in
# $(SHARED_BUILD)/packages (cmake/package.cmake).
deb: deps
	cmake -S . -B $(SHARED_BUILD) $(SHARED_CONFIG) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(SHARED_BUILD) -j $(JOBS)
	cd $(SHARED_BUILD) && cpack
	@ls $(SHARED_BUILD)/packages/*.deb

# The source archive vyx-VERSION.tar.gz of the committed tree (what git
# holds at HEAD): unpacked, `make run` and `make test` build it.
VERSION = $(shell awk '/^project/ {print $$3; exit}' CMakeLists.txt)
dist:
	@git diff --quiet HEAD || echo "dist: the tree has changes that are not committed; the archive holds HEAD" >&2
	git archive --format=tar.gz --prefix=vyx-$(VERSION)/ -o vyx-$(VERSION).tar.gz HEAD
	@echo vyx-$(VERSION).tar.gz

# The API reference (HTML and manual pages) in $(BUILD)/docs; fails on an
# undocumented public declaration.
docs: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) --target docs

# Each fuzz target for a few seconds (clang's libFuzzer, in the sanitizer
# build); longer: make fuzz FUZZ_SECONDS=600; the same inputs on every run
# (as CI does): make fuzz FUZZ_RUNS=300000
fuzz: deps
	cmake -S . -B $(ASAN_BUILD) $(ASAN_CONFIG) -DVYX_FUZZ_SECONDS=$(or $(FUZZ_SECONDS),5) -DVYX_FUZZ_RUNS=$(or $(FUZZ_RUNS),0) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzz

bench: build
	scripts/bench.sh $(BUILD)

# README's pictures of the demo, taken by vyx-shot from the key files in
# docs/pictures: a tour on the VGA, and the bar with Files open on the CGA,
# EGA and MDA.
pictures: build
	cd $(BUILD)/demo && ../tools/vyx-shot -o $(CURDIR)/docs/pictures $(CURDIR)/docs/pictures/tour.keys ./vyx_demo
	cd $(BUILD)/demo && for card in cga ega mda; do \
	  ../tools/vyx-shot -a $$card -p $$card- -o $(CURDIR)/docs/pictures $(CURDIR)/docs/pictures/looks.keys ./vyx_demo || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(SHARED_BUILD)

# The demo (and an example) as web pages, built with Debian's emscripten into
# $(WEB_BUILD)/web/<program>/: plain static files that any file server serves.
# emcc needs node to find Debian's acorn, in /usr/share/nodejs.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo
	@echo "The demo's page is in $(WEB_BUILD)/web/vyx_demo/. Serve it and open it:"
	@echo "  python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/web/vyx_demo 8000"
	@echo "  then open http://127.0.0.1:8000/ in a browser"
