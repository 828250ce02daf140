# Sourced before tests run under AddressSanitizer and UndefinedBehaviorSanitizer: the first
# fault stops the program with its stack, and leaks count as faults.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
