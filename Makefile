# `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= 2
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := record_readers sheet_markdown text_import
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
SANITIZE_FLAGS := -fno-omit-frame-pointer -fno-sanitize-recover=all
# Races inside Qt, which is not built with ThreadSanitizer, are left out (tests/sanitize/tsan.supp).
SANITIZE_OPTIONS := ASAN_OPTIONS=detect_leaks=1 \
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/sanitize/tsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen

.PHONY: run test build install deps configure bench clean fuzz check-sanitize check-a11y check-sound check-exports check-menus

# The program alone: a newcomer waits for it, not for the tests.
run: configure
	cmake --build $(BUILD) --target quirefold -j $(JOBS)
	./$(BUILD)/quirefold

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The program with its launcher entry, icons and metainfo under $(PREFIX) (DESTDIR is honoured).
install: configure
	cmake --build $(BUILD) --target quirefold -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja

deps:
	bash scripts/install-deps.sh

# The idle benchmark starts a sound server of its own.
bench: configure
	bash scripts/install-deps.sh pulseaudio
	cmake --build $(BUILD) --target bench -j $(JOBS)
	for b in $(BUILD)/bench/*_bench; do QT_QPA_PLATFORM=offscreen $$b; done

# Each reader fuzzed for FUZZ_SECONDS in a clang build. The inputs a run grows stay in its build folder; an
# input that finds a fault is kept in tests/fuzz/regressions/, which `make test` replays. A text import
# costs by its characters (each sheet is written and read back, near a second for a full one); a
# kilobyte already breaks lines and, by newlines, sheets.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUIREFOLD_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -j $(JOBS)
	set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t tests/fuzz/regressions/$$t; \
	  case $$t in text_import) limit=-max_len=1024;; *) limit=;; esac; \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) $$limit -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/regressions/$$t/ $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t; \
	done

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, then the threads of the storage
# worker and the sound under ThreadSanitizer. The builds run their own tools (icons, sounds), which are
# sanitized as well.
check-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	$(SANITIZE_OPTIONS) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZE_OPTIONS) ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_CXX_FLAGS="-fsanitize=thread $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
	$(SANITIZE_OPTIONS) cmake --build $(TSAN_BUILD) --target storage_tests typewriter_tests -j $(JOBS)
	$(SANITIZE_OPTIONS) $(TSAN_BUILD)/tests/storage_tests
	$(SANITIZE_OPTIONS) $(TSAN_BUILD)/tests/typewriter_tests --gtest_filter='Sound*:TypingLoop*'

# The program imports a 2 MB text five times in a virtual display while a screen reader's client walks its
# accessible tree every half second; fails on any crash. Installs Xvfb, xdotool and the AT-SPI client.
check-a11y: configure
	cmake --build $(BUILD) --target quirefold -j $(JOBS)
	bash tests/a11y/check_a11y.sh $(BUILD)/quirefold 5

# The sound through a real sound server of the test's own (PulseAudio on a null sink, recorded from its monitor):
# it rests in silence and a sound after the rest is heard whole. Needs a machine not starved of processor time.
check-sound: configure
	bash scripts/install-deps.sh pulseaudio pulseaudio-utils
	cmake --build $(BUILD) --target typewriter_tests -j $(JOBS)
	QUIREFOLD_CHECK_SOUND=1 QT_QPA_PLATFORM=offscreen $(BUILD)/tests/typewriter_tests --gtest_filter='SoundDevice*'

# The manuscript exports read by LibreOffice, epubcheck and WeasyPrint, which it installs when missing;
# the pictures it leaves in $(BUILD)/check-exports/ are for a look by eye.
check-exports: configure
	bash scripts/check-exports.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# Paper menus on a real X server: opaque without a compositor, with their soft shadow under one (Xvfb and
# xcompmgr, installed by the script when missing).
check-menus: configure
	cmake --build $(BUILD) --target theme_tests -j $(JOBS)
	bash tests/desktop/menu_blending_check.sh $(BUILD) $(XDISPLAY)
