#!/usr/bin/env bash
# Disassembles every object built for one instruction set and fails on any
# instruction beyond that set.
set -u
build=${1:?build directory}
fail=0

check() {  # check SUFFIX PATTERN WHAT
  local suffix=$1 pattern=$2 what=$3 count=0
  while IFS= read -r -d '' obj; do
    count=$((count + 1))
    hits=$(objdump -d --no-show-raw-insn "$obj" | grep -E "$pattern" | head -n 5)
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

sse_mmx_ext='\s(pshufw|pavgb|pavgw|movntq|prefetch[a-z0-9]*|pminub|pmaxub|pminsw|pmaxsw|pmovmskb|psadbw|pinsrw|pextrw|pmulhuw|maskmovq|sfence)\s'
newer_than_sse2='\s(pshufb|palignr|phadd[a-z]*|phsub[a-z]*|pmaddubsw|pmulhrsw|pabs[bwd]|psign[bwd]|lddqu|movddup|movs[hl]dup|addsubp[sd]|hadd[ps][sd]|pblend[a-z]*|blendv?p[sd]|pmovzx[a-z]*|pmovsx[a-z]*|ptest|pmin[su][bdw]|pmax[su][bdw]|pmulld|pmuldq|packusdw|pcmpeqq|pcmpgtq|pextr[bdq]|pinsr[bdq]|extractps|insertps|dpp[sd]|round[ps][sd]|pcmp[ei]str[im]|crc32|popcnt|lzcnt|tzcnt|andn|bextr|shlx|shrx|sarx|vmov[a-z]*|v[a-z]+)\s'

check _mmx '%xmm|%ymm|%zmm' 'xmm registers'
check _sse '%xmm|%ymm|%zmm' 'xmm registers'
check _mmx "$sse_mmx_ext" 'SSE integer extensions'
check _sse2 '%ymm|%zmm' 'AVX registers'
check _sse2 "$newer_than_sse2" 'instructions beyond SSE2'
exit $fail
