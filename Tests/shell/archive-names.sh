# Names outside ASCII go into archives and come out of them byte for byte,
# whatever the locale: plimo -E tar with each compression, and kesto's TGZ
# and ZIP, compared with what the system's tar and unzip list.
. "$SRC/../lib/kesto.sh"
for tool in tar unzip; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
P=$PLIMO_BIN/plimo
list_tar() { LC_ALL=C tar --quoting-style=literal -tf "$1" 2>/dev/null | sort; }

# A UTF-8 name, a link to it under a UTF-8 name, and a name that is not
# UTF-8 at all (stored as it is).
mkdir t
printf 'hi\n' >"t/naïve.txt"
ln -s "naïve.txt" "t/lïnk"
printf 'b\n' >"t/b$(printf '\357')d.txt"
find t | sort >want

for locale in C C.UTF-8; do
  for c in "" z j; do
    a=$WORK/a-$locale$c.tar
    LC_ALL=$locale "$P" -E tar "c${c}f" "$a" t >out 2>err ||
      fail "$locale c${c}f: $(cat err)"
    list_tar "$a" | sed 's|/$||' | cmp -s want - || fail "$locale c${c}f stores: $(list_tar "$a")"
    LC_ALL=$locale "$P" -E tar tf "$a" | sort | sed 's|/$||' | cmp -s want - ||
      fail "$locale tf lists: $(LC_ALL=$locale "$P" -E tar tf "$a")"
    mkdir "x-$locale$c"
    (cd "x-$locale$c" && LC_ALL=$locale "$P" -E tar xf "$a") >out 2>err ||
      fail "$locale xf: $(cat err)"
    (cd "x-$locale$c" && find t | sort) | cmp -s want - || fail "$locale xf made: $(cd "x-$locale$c" && find t)"
    [ "$(readlink "x-$locale$c/t/lïnk")" = "naïve.txt" ] || fail "$locale xf link target"
  done
done

# An archive the system's tar wrote extracts under both locales.
tar cf sys.tar t
for locale in C C.UTF-8; do
  mkdir "s-$locale"
  (cd "s-$locale" && LC_ALL=$locale "$P" -E tar xf ../sys.tar) >out 2>err || fail "$locale xf of tar's archive: $(cat err)"
  (cd "s-$locale" && find t | sort) | cmp -s want - || fail "$locale xf of tar's archive made: $(cd "s-$locale" && find t)"
done

kesto_root
mkdir tree && cp -P t/* tree/
kesto_config cfg.plimo "$WORK/tree" </dev/null
sed 's|^t|demo-1.0|' want | grep -a / >pkg.want
for locale in C C.UTF-8; do
  rm -rf pkg
  LC_ALL=$locale "$K" --config cfg.plimo -G 'TGZ;ZIP' >out 2>err || fail "$locale kesto: $(cat err)"
  list_tar pkg/demo-1.0.tar.gz | cmp -s pkg.want - || fail "$locale TGZ: $(list_tar pkg/demo-1.0.tar.gz)"
  LC_ALL=C.UTF-8 unzip -Z1 pkg/demo-1.0.zip | sort | cmp -s pkg.want - ||
    fail "$locale ZIP: $(LC_ALL=C.UTF-8 unzip -Z1 pkg/demo-1.0.zip)"
done
exit 0
