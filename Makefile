# Build of plimo and its companion programs.  GNU make and g++ only.
#
#   make                 build the core library and the programs into bin/
#   make check           build everything and run all tests, as many at a
#                        time as -jN says (one per processor without a
#                        number or without -j; JOBS=N overrides both)
#   make SANITIZE=1 ...  the same with AddressSanitizer and UBSan (build-san/, bin-san/)
#   make fuzz            the libFuzzer entries of Tests/fuzz, built with clang
#                        into build-fuzz/fuzz/ (not part of check)
#   make install PREFIX=/usr/local   programs, modules and manual pages;
#                        the programs without their debug information
#                        unless KEEP_DEBUG=1

CXX      ?= g++
STRIP    ?= strip
PREFIX   ?= /usr/local
VERSION_DIR := plimo-2.8

TOP := $(CURDIR)

ifeq ($(FUZZ),1)
  # Coverage for libFuzzer everywhere; the entries link its driver.
  CXX    := clang++
  BUILD  := build-fuzz
  BINDIR := bin-fuzz
  SANFLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
else ifeq ($(SANITIZE),1)
  BUILD  := build-san
  BINDIR := bin-san
  SANFLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
  # The instrumented code makes g++ warn of uninitialised members inside
  # <regex> that the plain build does not see.
  SANFLAGS += -Wno-maybe-uninitialized
else
  BUILD  := build
  BINDIR := bin
  SANFLAGS :=
endif

# Compressed debug sections keep the build tree at half its size.
OPTFLAGS ?= -O2 -g -gz
CXXFLAGS += -std=c++17 -Wall -Wextra $(OPTFLAGS) $(SANFLAGS)
CPPFLAGS += -ISource -MMD -MP -DPLIMO_SOURCE_TREE_ROOT='"$(TOP)"'
LDFLAGS  += -gz $(SANFLAGS)
# plimo runs several times for every object a generated build compiles: at
# a fixed address and with its C++ runtime inside it starts in half the time.
# kesto is linked the same way: it starts beside make install's plimo.
ifneq ($(SANITIZE),1)
  PLIMO_LDFLAGS := -no-pie -static-libstdc++ -static-libgcc
endif
LDLIBS   += -lexpat -lz -lformw -lncursesw -ldl -lutil

# Headers of the dependencies; a missing one stops the build with one line.
# Only the unit tests need GoogleTest.
DEP_HEADERS := zlib.h expat.h archive.h curl/curl.h ncurses.h form.h
ifneq ($(filter check unit,$(MAKECMDGOALS)),)
  DEP_HEADERS += gtest/gtest.h
endif
missing_header = $(firstword $(foreach h,$(DEP_HEADERS),$(if $(wildcard /usr/include/$(h) /usr/include/*/$(h) /usr/local/include/$(h)),,$(h))))
ifneq ($(filter-out clean,$(or $(MAKECMDGOALS),all)),)
  ifneq ($(missing_header),)
    $(error Missing header $(missing_header): run scripts/install-deps)
  endif
endif

# ---------------------------------------------------------------------------
# Sources, found by directory.  A file named *main.cxx is a program entry.

# The core library: the system library and one folder per layer, lowest first.
CORE_LAYERS := ostra System Documentation Language Driver Model Commands Generators
CORE_SRCS ?= $(foreach d,$(CORE_LAYERS),$(wildcard Source/$(d)/*.cxx))
PROGRAM_SRCS := $(wildcard Source/*main.cxx Source/Vardo/*main.cxx \
                  Source/Kesto/*main.cxx Source/CursesDialog/*main.cxx)
VARDO_SRCS   := $(filter-out %main.cxx,$(wildcard Source/Vardo/*.cxx))
KESTO_SRCS   := $(filter-out %main.cxx,$(wildcard Source/Kesto/*.cxx))
CURSES_SRCS  := $(filter-out %main.cxx,$(wildcard Source/CursesDialog/*.cxx))
UNIT_SRCS    ?= $(wildcard Tests/unit/*.cxx)
HELPER_SRCS  := $(wildcard Tests/helpers/*.cxx)

obj = $(patsubst %.cxx,$(BUILD)/obj/%.o,$(1))

CORE_LIB := $(BUILD)/libplimo.a
CORE_OBJS := $(call obj,$(CORE_SRCS))
UNIT_OBJS := $(call obj,$(UNIT_SRCS))
HELPERS := $(patsubst Tests/helpers/%.cxx,$(BUILD)/helpers/%,$(HELPER_SRCS))
UNITTESTS := $(BUILD)/unittests

# Each program links its entry, its own sources and the core library.
PROGRAMS := $(if $(wildcard Source/plimomain.cxx),$(BINDIR)/plimo) \
            $(if $(wildcard Source/vardomain.cxx),$(BINDIR)/vardo) \
            $(if $(wildcard Source/Kesto/kestomain.cxx),$(BINDIR)/kesto) \
            $(if $(wildcard Source/CursesDialog/tplimomain.cxx),$(BINDIR)/tplimo)

.PHONY: all check unit e2e install clean fuzz fuzzers
.DEFAULT_GOAL := all

all: $(PROGRAMS)

$(BUILD)/obj/%.o: %.cxx
	@mkdir -p $(@D)
	$(CXX) $(CPPFLAGS) $(CXXFLAGS) -c $< -o $@

$(CORE_LIB): $(CORE_OBJS)
	@mkdir -p $(@D)
	rm -f $@
	ar rcs $@ $^

$(BINDIR)/plimo: $(call obj,Source/plimomain.cxx) $(CORE_LIB)
	@mkdir -p $(@D)
	$(CXX) $(LDFLAGS) $(PLIMO_LDFLAGS) -o $@ $^ $(LDLIBS)

$(BINDIR)/vardo: $(call obj,Source/vardomain.cxx $(VARDO_SRCS)) $(CORE_LIB)
	@mkdir -p $(@D)
	$(CXX) $(LDFLAGS) -o $@ $^ $(LDLIBS)

$(BINDIR)/kesto: $(call obj,Source/Kesto/kestomain.cxx $(KESTO_SRCS)) $(CORE_LIB)
	@mkdir -p $(@D)
	$(CXX) $(LDFLAGS) $(PLIMO_LDFLAGS) -o $@ $^ $(LDLIBS)

$(BINDIR)/tplimo: $(call obj,Source/CursesDialog/tplimomain.cxx $(CURSES_SRCS)) $(CORE_LIB)
	@mkdir -p $(@D)
	$(CXX) $(LDFLAGS) -o $@ $^ $(LDLIBS)

# ---------------------------------------------------------------------------
# Tests

$(BUILD)/helpers/%: Tests/helpers/%.cxx $(CORE_LIB)
	@mkdir -p $(@D) $(BUILD)/obj/Tests/helpers
	$(CXX) $(CPPFLAGS) -MF $(BUILD)/obj/Tests/helpers/$*.d -MT $@ $(CXXFLAGS) $(LDFLAGS) -o $@ $< $(CORE_LIB) $(LDLIBS)

$(UNIT_OBJS): CPPFLAGS += -DPLIMO_TEST_HELPER_DIR='"$(TOP)/$(BUILD)/helpers"' \
                          -DPLIMO_TEST_SOURCE_DIR='"$(TOP)/Tests"' \
                          -DPLIMO_TEST_BIN_DIR='"$(TOP)/$(BINDIR)"'

# The test driver's, the packager's and the cache editor's classes are
# tested in the same binary.
UNIT_LINK_OBJS := $(UNIT_OBJS) \
                  $(call obj,$(VARDO_SRCS) $(KESTO_SRCS) $(CURSES_SRCS))

$(UNITTESTS): $(UNIT_LINK_OBJS) $(CORE_LIB) | $(HELPERS)
	$(CXX) $(LDFLAGS) -o $@ $(UNIT_LINK_OBJS) $(CORE_LIB) -lgtest -lgtest_main -pthread -larchive $(LDLIBS)

unit: $(UNITTESTS) $(HELPERS)

# Tests/run-tests takes its number of jobs from the -jN in MAKEFLAGS.
check: all unit
	@BINDIR=$(TOP)/$(BINDIR) BUILD=$(TOP)/$(BUILD) Tests/run-tests

# ---------------------------------------------------------------------------
# Fuzzing: "make fuzz" builds every Tests/fuzz/*Fuzz.cxx with FUZZ=1.

FUZZERS := $(patsubst Tests/fuzz/%.cxx,$(BUILD)/fuzz/%,$(wildcard Tests/fuzz/*Fuzz.cxx))

fuzz:
	$(MAKE) FUZZ=1 fuzzers

fuzzers: $(FUZZERS)

$(BUILD)/fuzz/%: Tests/fuzz/%.cxx $(CORE_LIB)
	@mkdir -p $(@D) $(BUILD)/obj/Tests/fuzz
	$(CXX) $(CPPFLAGS) -MF $(BUILD)/obj/Tests/fuzz/$*.d -MT $@ $(CXXFLAGS) -fsanitize=fuzzer -o $@ $< $(CORE_LIB) $(LDLIBS)

# ---------------------------------------------------------------------------

# Each program's manual page is its own --help-man.  The prefix may hold
# blanks.  The installed programs lose their debug information (a few MB
# each instead of well over a hundred) and keep their symbols, unless
# KEEP_DEBUG=1.
install: all
	@set -e; dest='$(DESTDIR)$(PREFIX)'; man="$$dest/share/man/man1"; \
	set -x; \
	install -d "$$dest/bin" "$$dest/share/$(VERSION_DIR)" "$$man"; \
	install -m 755 $(PROGRAMS) "$$dest/bin"; \
	$(if $(filter 1,$(KEEP_DEBUG)),,for p in $(notdir $(PROGRAMS)); do \
	  $(STRIP) --strip-debug "$$dest/bin/$$p"; done; ) \
	cp -R Modules Templates "$$dest/share/$(VERSION_DIR)/"; \
	for p in $(PROGRAMS); do \
	  $$p --help-man "$$man/$${p##*/}.1"; chmod 644 "$$man/$${p##*/}.1"; \
	done

clean:
	rm -rf build build-san build-fuzz bin bin-san bin-fuzz

ALL_OBJS := $(CORE_OBJS) $(UNIT_OBJS) $(call obj,$(PROGRAM_SRCS) $(VARDO_SRCS) $(KESTO_SRCS) $(CURSES_SRCS))
-include $(ALL_OBJS:.o=.d) $(wildcard $(BUILD)/obj/Tests/helpers/*.d $(BUILD)/obj/Tests/fuzz/*.d)
