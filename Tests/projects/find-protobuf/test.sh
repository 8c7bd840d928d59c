# FindProtobuf on the Debian packages: the variables, and a message class
# that PROTOBUF_GENERATE_CPP has protoc write, serialised and read back.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
# A copy of the sources, so that a .proto file can change.
cp -r "$SRC" "$WORK/src"
project_configure_dir "$WORK/src" build
value() { sed -n "s/^$1=//p" found.txt; }
triple=$(gcc -print-multiarch)
version=$(protoc --version | sed 's/^libprotoc //')
check found "TRUE TRUE" "$(value PROTOBUF_FOUND) $(value Protobuf_FOUND)"
check "found line" "-- Found Protobuf: /usr/lib/$triple/libprotobuf.so (version $version)" \
  "$(grep '^-- Found Protobuf' configure.log)"
check include /usr/include "$(value PROTOBUF_INCLUDE_DIRS)"
check libraries "/usr/lib/$triple/libprotobuf.so" "$(value PROTOBUF_LIBRARIES)"
check lite "/usr/lib/$triple/libprotobuf-lite.so" "$(value PROTOBUF_LITE_LIBRARIES)"
check protoc "$(command -v protoc)" "$(value PROTOBUF_PROTOC_EXECUTABLE)"
check version "$version" "$(value PROTOBUF_VERSION_STRING)"
check sources "$WORK/build/book.pb.cc;$WORK/build/person.pb.cc" "$(value PROTO_SRCS)"
check headers "$WORK/build/book.pb.h;$WORK/build/person.pb.h" "$(value PROTO_HDRS)"

project_make -j4
check book "Notes by Ada #7 in 16 bytes" "$(./book)"
# A changed .proto file is compiled again, and only that one.
sleep 1
sed 's/optional int32 id = 2;/optional int32 id = 2;\n  optional string mail = 3;/' \
  "$WORK/src/proto/person.proto" >person.proto && mv person.proto "$WORK/src/proto/"
project_make -j4
grep -c "protocol buffer compiler" make.log | grep -qx 1 &&
  grep -q "compiler on person.proto" make.log || fail "regenerated: $(cat make.log)"
grep -q "mail" person.pb.h || fail "person.pb.h is the old one"

# Called without files.
"$PLIMO_BIN/plimo" -DNO_FILES=ON . >usage.log 2>&1 && fail "configured without proto files"
grep -qx "  PROTOBUF_GENERATE_CPP() called without any proto files" usage.log ||
  fail "usage: $(cat usage.log)"
exit 0
