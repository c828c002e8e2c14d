# Set-up, build, test and run on a Debian machine. `make run` and `make test` install what is
# missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Packages needed to build and run.
DEPS := cmake g++ make pkg-config qt6-base-dev libgl-dev libxlsxwriter-dev libgsf-1-dev zlib1g-dev \
        libicu-dev libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev libfontconfig-dev \
        help2man dpkg-dev \
        fonts-liberation2 libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libpq-dev libreoffice-dev \
        qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
# Packages only the tests use: independent readers of the files we write (openpyxl, xlrd, freexl,
# LibreOffice headless), a real database server, a virtual display. A machine with the full
# LibreOffice Calc keeps it: the headless one is installed only where neither is.
TEST_DEPS := python3-openpyxl python3-xlrd python3-odf libfreexl-dev unzip xvfb xauth valgrind clang-format \
             postgresql libreoffice-calc-nogui python3-uno \
             lintian desktop-file-utils bash-completion man-db locales
# Packages only `make fuzz` uses: clang with libFuzzer and the sanitizer runtimes.
FUZZ_DEPS := clang libclang-rt-14-dev
# Seconds each fuzz target runs under `make fuzz`; random workbooks its round trip builds.
FUZZ_SECONDS ?= 60
FUZZ_ROUNDTRIPS ?= 3000

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps deps-slow deps-fuzz build test test-slow test-asan deb fuzz run clean format format-check \
        translations

deps:
	@installed() { dpkg-query -W -f='$${Status}\n' $$1 2>/dev/null | grep -q '^install ok installed'; }; \
	missing=$$(for p in $(DEPS) $(TEST_DEPS); do \
	    installed $$p || { [ $$p = libreoffice-calc-nogui ] && installed libreoffice-calc; } || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi
	@# The locales the tests export under, to show that files come out the same in each; the
	@# Spanish one also shows the messages translated.
	@for l in es_ES.UTF-8 en_US.UTF-8; do \
	    locale -a 2>/dev/null | grep -qix "$${l%.UTF-8}.utf8" && continue; \
	    $(SUDO) sed -i "s/^# *$$l UTF-8/$$l UTF-8/" /etc/locale.gen; \
	    grep -q "^$$l UTF-8" /etc/locale.gen || echo "$$l UTF-8" | $(SUDO) tee -a /etc/locale.gen >/dev/null; \
	    need=1; \
	done; \
	[ -z "$$need" ] || $(SUDO) locale-gen >/dev/null

# Kept for scripts that call it: LibreOffice is now among the test packages.
deps-slow: deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-slow: deps-slow build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L slow

# Debian packages of the build in $(BUILD)/packages: exceldatos, and exceldatos-calc with the
# LibreOffice Calc provider.
deb: build
	cd $(BUILD) && cpack -B packages
	@ls $(BUILD)/packages/*.deb

# The unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in their own folder.
test-asan: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DEXCELDATOS_BUILD_BENCH=OFF \
	    -DEXCELDATOS_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	    ctest --output-on-failure -j $(JOBS) -LE 'slow|packaging'

deps-fuzz: deps
	@missing=$$(for p in $(FUZZ_DEPS); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

# The fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer) for
# FUZZ_SECONDS each, growing their corpora in $(BUILD)-fuzz/corpus; then a long run of the random
# workbook round trips. A crash leaves its input in $(BUILD)-fuzz/crashes and fails the target.
FUZZ_DIR := $(BUILD)-fuzz
fuzz: deps-fuzz build
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DEXCELDATOS_FUZZ=ON -DEXCELDATOS_SANITIZE=address,undefined \
	    -DEXCELDATOS_BUILD_TESTS=OFF -DEXCELDATOS_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target make_dbf_seeds dbf_reader_fuzzer workbook_writers_fuzzer
	mkdir -p $(FUZZ_DIR)/seeds/dbf $(FUZZ_DIR)/corpus/dbf $(FUZZ_DIR)/corpus/writers $(FUZZ_DIR)/crashes
	$(FUZZ_DIR)/fuzz/make_dbf_seeds $(FUZZ_DIR)/seeds/dbf
	cp samples/*.dbf $(FUZZ_DIR)/seeds/dbf/
	cd $(FUZZ_DIR) && ./fuzz/dbf_reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    -artifact_prefix=crashes/ corpus/dbf seeds/dbf
	cd $(FUZZ_DIR) && ./fuzz/workbook_writers_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=2048 \
	    -rss_limit_mb=2048 -artifact_prefix=crashes/ corpus/writers $(CURDIR)/fuzz/seeds/writers
	EXCELDATOS_ROUNDTRIPS=$(FUZZ_ROUNDTRIPS) EXCELDATOS_ROUNDTRIP_SEED=$${SEED:-$$(date +%s)} \
	    $(BUILD)/tests/hardening/roundtrip_tests

run: build
	@./tools/run.sh $(BUILD)

# Brings every translations/*.ts up to date with the sources: new messages come in unfinished
# (translate them, e.g. with Qt Linguist), removed ones go.
translations: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target update_translations

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the lines, when a source file is not as clang-format writes it.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
