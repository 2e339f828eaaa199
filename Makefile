# `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= 2
PREFIX ?= /usr/local

.PHONY: run test build install deps configure bench clean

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

bench: configure
	cmake --build $(BUILD) --target bench -j $(JOBS)
	for b in $(BUILD)/bench/*_bench; do QT_QPA_PLATFORM=offscreen $$b; done

clean:
	rm -rf $(BUILD)
