#!/usr/bin/env bash
# Proves each rule of check_isa.sh: a tree of legal objects passes, and the
# same tree with one planted instruction fails or passes as the rule says.
set -u
check=$(cd "$(dirname "$0")" && pwd)/check_isa.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

assemble() {  # assemble OBJECT INSTRUCTIONS
  printf '.text\n%s\n' "$2" | as --64 -o "$1" - || { echo "cannot assemble: $2"; exit 1; }
}

# A tree with one legal object per instruction set, plus the planted one.
tree() {  # tree NAME PLANTED_FILE INSTRUCTIONS
  local dir=$work/$1
  mkdir -p "$dir"
  assemble "$dir/legal_mmx.cpp.o" 'paddusb %mm1, %mm0
movq (%rax), %mm2
emms
ret'
  assemble "$dir/legal_sse.cpp.o" 'pavgb %mm1, %mm0
movntq %mm0, (%rdi)
prefetchnta 64(%rsi)
sfence
emms
ret'
  assemble "$dir/legal_sse2.cpp.o" 'paddw %xmm1, %xmm0
pmaddwd %xmm2, %xmm0
ret'
  [ -n "$2" ] && assemble "$dir/$2" "$3"
  echo "$dir"
}

expect() {  # expect pass|fail CASE PLANTED_FILE INSTRUCTIONS
  local want=$1 name=$2 dir out rc
  dir=$(tree "$name" "$3" "$4")
  out=$("$check" "$dir" 2>&1)
  rc=$?
  if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
    echo "WRONG: $name should $want"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $name ($want)"
  fi
}

expect pass legal-objects-only "" ""
expect fail sse-extension-in-mmx planted_mmx.cpp.o 'pavgb %mm1, %mm0'
expect fail sfence-without-operands-in-mmx planted_mmx.cpp.o 'sfence'
expect fail emms-then-sfence-in-mmx planted_mmx.cpp.o 'emms
sfence'
expect fail xmm-register-in-mmx planted_mmx.cpp.o 'movd %eax, %xmm0'
expect fail xmm-register-in-sse planted_sse.cpp.o 'movaps %xmm0, (%rdi)'
expect fail sse2-paddq-on-mmx-in-sse planted_sse.cpp.o 'paddq %mm1, %mm0'
expect fail ssse3-in-sse2 planted_sse2.cpp.o 'pshufb %xmm1, %xmm0'
expect fail sse41-pminsd-in-sse2 planted_sse2.cpp.o 'pminsd %xmm1, %xmm0'
expect fail avx-in-sse2 planted_sse2.cpp.o 'vpaddw %xmm1, %xmm2, %xmm0'
expect pass sse2-min-max-on-xmm planted_sse2.cpp.o 'pminub %xmm1, %xmm0
pmaxub %xmm1, %xmm0
pminsw %xmm1, %xmm0
pmaxsw %xmm1, %xmm0'

# Without objects of a set the check has nothing to prove: it fails.
mkdir -p "$work/empty"
if "$check" "$work/empty" >/dev/null 2>&1; then
  echo "WRONG: an empty tree should fail"
  failures=$((failures + 1))
else
  echo "ok: empty-tree fails"
fi
exit $((failures > 0))
