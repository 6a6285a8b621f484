#!/usr/bin/env bash
# The properties of the built file that a loader or a host relies on.
# Usage: built_file_test.sh LIBRARY POINTER_BYTES
set -euo pipefail
export LC_ALL=C
library=$1
pointer_bytes=$2
status=0

expect() {
  if [[ $2 != "$3" ]]; then
    echo "$1: expected '$3', found '$2'"
    status=1
  fi
}
count() { grep -cE "$1" <<<"$2" || true; }

dynamic=$(readelf -W --dynamic "$library")
relocations=$(readelf -W --relocs "$library")
segments=$(readelf -W --segments "$library")
code=$(objdump --disassemble --no-show-raw-insn "$library")
mnemonics=$(awk -F'\t' 'NF > 1 { split($2, words, " "); print words[1] }' <<<"$code" | sort -u)

expect "file name" "$(basename "$library")" libgwd-nb-1.so.1.0.0
expect soname "$(count 'SONAME.*\[libgwd-nb-1\.so\.1\]' "$dynamic")" 1
expect "dynamic symbols" \
  "$(readelf -W --dyn-syms "$library" | awk '$1 ~ /^[1-9][0-9]*:/ { print $3, $4, $8 }')" \
  "$((2 * pointer_bytes)) OBJECT stuff"
expect relocations "$(count ' R_' "$relocations") $(count ' R_.*_RELATIVE' "$relocations")" "17 17"
expect "load-time work" "$(count 'NEEDED|INIT|FINI|TEXTREL' "$dynamic")" 0
expect "non-executable stack" "$(count 'GNU_STACK.* RW +0' "$segments")" 1

# Position-independent i386 code learns its own address: GCC's from a thunk, and Clang's by calling
# the next instruction, which pops it.
thunks=$(count 'call .*<__x86.get_pc_thunk' "$code")
pops=$(count $'\tpop +%e' "$(grep -A1 $'\tcall' <<<"$code" || true)")
expect "other calls" "$(($(count $'\tcall' "$code") - (thunks > 0 ? thunks : pops)))" 0

# A list of what is allowed, since what is not (x87, AVX, fused or single-precision sums) has no end.
baseline='^(add|adc|sub|sbb|and|or|xor|neg|not|inc|dec|cmp|test|lea|imul|sh[lr]|sar|mov|push|pop|xchg|nop)[bwlq]?$'
baseline+='|^(mov[sz][bwl][wlq]|cltq|set[a-z]+|cmov[a-z]+|j[a-z]+|call|ret|leave|int3|cs|data16|endbr(32|64))$'
baseline+='|^(addsd|u?comisd|movsd|movap[sd]|movd|pxor|xorp[sd])$'
expect "instructions beyond the baseline" "$(grep -vE "$baseline" <<<"$mnemonics" | xargs)" ""

# Stage 0's test, and the first of stage 1, may be decided by the learner's own comparison.
tests=$(count 'comisd' "$code")
expect "16 x 396 tests of a sum ($tests)" "$((tests >= 16 * 394 && tests <= 16 * 396))" 1

# One table of 2286 pairs of doubles serves all sizes; a second would not fit under this.
constants=$(size -A "$library" | awk '$1 == ".rodata" { print $2 }')
expect "weights held once ($constants bytes)" "$((constants < 3 * 2286 * 8))" 1

exit $status
