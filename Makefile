# The two commands of the README: `make demo` and `make test`. Both install
# what is missing first (scripts/setup.sh), then configure and build.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)

.PHONY: setup build demo test sanitize tsan bench clean

setup:
	@./scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs: the command line tool and the desktop program.
demo: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zenphal-cli zenphal
	$(BUILD)/bin/zenphal-cli decompose example:5 example:6
	@echo
	@echo "Try next:"
	@echo "  the desktop program:  $(BUILD)/bin/zenphal"
	@echo "  a family, every pair: $(BUILD)/bin/zenphal-cli batch --all-pairs /usr/share/doc/infernal/examples/testsuite/trna-2.sto --out trna-pairs --jobs 2"
	@echo "  the Python module:    cmake --build $(BUILD) --target zenphal_python && PYTHONPATH=$(BUILD)/python python3 -c 'import zenphal; print(zenphal.decompose(\"example:5\", \"example:6\"))'"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The core's tests under AddressSanitizer and UndefinedBehaviorSanitizer, in
# a build without Qt: zenphal-cli built so links no Qt and writes every
# pinned output but the pictures (the test cli_without_qt).
sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENPHAL_WITH_QT=OFF \
	  -DZENPHAL_BUILD_PYTHON=OFF -DZENPHAL_MAN_PAGES=OFF \
	  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -L "core|without-qt"

# The tests of the threads that share a computation (the aligner computing
# ahead, the lattice's claims) under ThreadSanitizer.
tsan: setup
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENPHAL_WITH_QT=OFF \
	  -DZENPHAL_BUILD_PYTHON=OFF -DZENPHAL_MAN_PAGES=OFF \
	  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=thread -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target lookahead_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/bin/lookahead_tests

# The benchmarks are built only when asked for (ZENPHAL_BUILD_BENCH).
bench: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENPHAL_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zenphal-bench zenphal-measure
	$(BUILD)/bin/zenphal-bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
