#!/usr/bin/env bash
# Disassembles every object built for one instruction set and fails on any
# instruction beyond that set. Objects are found by their source suffix
# (*_mmx.cpp.o, *_sse.cpp.o, *_sse2.cpp.o) anywhere under the directory.
set -u
build=${1:?build directory}
fail=0

# Each disassembled instruction as "mnemonic operands", prefixes included.
instructions() {
  objdump -d --no-show-raw-insn "$1" | awk -F'\t' '/^ *[0-9a-f]+:\t/ { print $2 }'
}

check() {  # check SUFFIX PATTERN WHAT
  local suffix=$1 pattern=$2 what=$3 count=0
  while IFS= read -r -d '' obj; do
    count=$((count + 1))
    hits=$(instructions "$obj" | grep -E "$pattern" | head -n 5)
    if [ -n "$hits" ]; then
      echo "FAIL: $(basename "$obj") uses $what:"
      echo "$hits"
      fail=1
    fi
  done < <(find "$build" -name "*${suffix}.cpp.o" -print0)
  echo "checked $count ${suffix} objects for $what"
  if [ "$count" -eq 0 ]; then
    echo "FAIL: no ${suffix} objects under $build"
    fail=1
  fi
}

# A mnemonic is a whole word: it may stand alone (sfence), after a prefix,
# or before its operands.
mnemonic() { echo "(^|[[:space:]])($1)([[:space:]]|\$)"; }

registers_128='%xmm|%ymm|%zmm'
# What SSE added to the MMX register set.
sse_mmx_ext=$(mnemonic 'pshufw|pavgb|pavgw|movntq|prefetch[a-z0-9]*|pminub|pmaxub|pminsw|pmaxsw|pmovmskb|psadbw|pinsrw|pextrw|pmulhuw|maskmovq|sfence|lfence|mfence|ldmxcsr|stmxcsr')
# SSE2 instructions that also run on MMX registers.
sse2_on_mmx=$(mnemonic 'paddq|psubq|pmuludq|movq2dq|movdq2q')
# SSE3 and later, and the AVX encodings. pminub, pmaxub, pminsw and pmaxsw
# are SSE2 on xmm registers; their other widths and signs are SSE4.1.
newer_than_sse2=$(mnemonic 'pshufb|palignr|phadd[a-z]*|phsub[a-z]*|pmaddubsw|pmulhrsw|pabs[bwd]|psign[bwd]|lddqu|movddup|movs[hl]dup|addsubp[sd]|hadd[ps][sd]|hsub[ps][sd]|monitor|mwait|pblend[a-z]*|blendv?p[sd]|pmovzx[a-z]*|pmovsx[a-z]*|ptest|pmin(sb|sd|uw|ud)|pmax(sb|sd|uw|ud)|pmulld|pmuldq|packusdw|pcmpeqq|pcmpgtq|pextr[bdq]|pinsr[bdq]|extractps|insertps|dpp[sd]|round[ps][sd]|mpsadbw|phminposuw|movntdqa|pcmp[ei]str[im]|crc32[bwlq]?|popcnt|lzcnt|tzcnt|andn|bextr|shlx|shrx|sarx|v[a-z0-9]+')

check _mmx "$registers_128" 'xmm registers'
check _mmx "$sse_mmx_ext" 'SSE integer extensions'
check _mmx "$sse2_on_mmx" 'SSE2 instructions'
check _mmx "$newer_than_sse2" 'instructions beyond SSE2'
check _sse "$registers_128" 'xmm registers'
check _sse "$sse2_on_mmx" 'SSE2 instructions'
check _sse "$newer_than_sse2" 'instructions beyond SSE2'
check _sse2 '%ymm|%zmm' 'AVX registers'
check _sse2 "$newer_than_sse2" 'instructions beyond SSE2'
exit $fail
