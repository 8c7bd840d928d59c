# The machine facts in the header of a result file, compared with what
# /proc/cpuinfo, /proc/meminfo and nproc say on the machine that runs it.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
[ -r /proc/cpuinfo ] && [ -r /proc/meminfo ] ||
  { echo "needs /proc/cpuinfo and /proc/meminfo"; exit 77; }
unset OMP_NUM_THREADS OMP_THREAD_LIMIT

echo 'ADD_TEST(ok /bin/true)' >VardoTestfile.plimo
"$vardo" -T Test >out 2>err || fail "test step: $? $(cat err)"
python3 - Testing/*/Test.xml "$(nproc)" "$(getconf LONG_BIT)" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
site = ET.parse(sys.argv[1]).getroot().attrib
nproc, bits = int(sys.argv[2]), sys.argv[3]

procs, first = [], {}
for block in open("/proc/cpuinfo").read().split("\n\n"):
    fields = {}
    for line in block.splitlines():
        key, sep, value = line.partition(":")
        if sep:
            fields[key.strip()] = value.strip()
    if "processor" in fields:
        procs.append(fields)
first = procs[0] if procs else {}
mem = {l.split(":")[0]: int(l.split()[1]) for l in open("/proc/meminfo")}
vendors = {"AuthenticAMD": "Advanced Micro Devices",
           "GenuineIntel": "Intel Corporation"}

def number(key, default="0"):
    return str(int(first.get(key, default).split()[0]))

expected = {
    "Is64Bits": "1" if bits == "64" else "0",
    "VendorString": first.get("vendor_id", ""),
    "FamilyID": number("cpu family"),
    "ModelID": number("model"),
    "ProcessorCacheSize": number("cache size"),
    "NumberOfLogicalCPU": str(nproc),
    "TotalPhysicalMemory": str(mem["MemTotal"] // 1024),
    "TotalVirtualMemory": str(mem.get("SwapTotal", 0) // 1024),
}
if first.get("vendor_id") in vendors:
    expected["VendorID"] = vendors[first["vendor_id"]]
if len(procs) == nproc:
    cores = {(p["physical id"], p["core id"]) for p in procs
             if "physical id" in p and "core id" in p}
    alone = sum(1 for p in procs
                if "physical id" not in p or "core id" not in p)
    expected["NumberOfPhysicalCPU"] = str(len(cores) + alone)
    expected["LogicalProcessorsPerPhysical"] = str(
        nproc // (len(cores) + alone))
bad = ["%s: %r, expected %r" % (k, site.get(k), v)
       for k, v in expected.items() if site.get(k) != v]
# The clock of a processor with frequency scaling moves; it stays near.
mhz = float(first.get("cpu MHz", "0"))
clock = float(site.get("ProcessorClockFrequency", "-1"))
if (mhz == 0) != (clock == 0) or abs(clock - mhz) > mhz / 2:
    bad.append("ProcessorClockFrequency: %s, /proc/cpuinfo %s" % (clock, mhz))
if bad:
    print("\n".join(bad))
    sys.exit(1)
PY
