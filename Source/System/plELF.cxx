#include "System/plELF.h"

#include "ostra/FileStream.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

namespace {

// Reverses the bytes of a value of width 1, 2, 4 or 8 in place.
template <typename T>
void plELFByteSwap(T& x)
{
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 ||
                  sizeof(T) == 8,
                "swapped width");
  char* p = reinterpret_cast<char*>(&x);
  std::reverse(p, p + sizeof(T));
}

bool HostIsLittleEndian()
{
  uint16_t one = 1;
  return *reinterpret_cast<unsigned char*>(&one) == 1;
}

// Types 0-4 and the OS- and processor-specific ranges.
bool KnownFileType(unsigned int t)
{
  return t <= ET_CORE || t >= ET_LOOS;
}

// Tags whose value is an address, a size or a string offset.
bool TagValueIsSwapped(long long tag)
{
  return (tag >= 1 && tag <= 15) || (tag >= 17 && tag <= 21) || tag == 23 ||
    (tag >= 25 && tag <= 30) || tag == 32 || tag == 33;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
  return b > std::numeric_limits<uint64_t>::max() - a
    ? std::numeric_limits<uint64_t>::max()
    : a + b;
}

// ORDER FILETYPE
const char* const kFileTypeText[] = {
  " invalid file", " relocatable object", " executable", " shared library",
  " core file",    " os-specific type",   " processor-specific type"
};

} // namespace

// The class-independent half of a reader; failures are written into the
// owner's error text and make the file invalid.
class plELFInternal
{
public:
  enum ByteOrderType
  {
    MostSignificantFirst,
    LeastSignificantFirst
  };

  plELFInternal(plELF* owner, std::unique_ptr<plsys::ifstream> fin,
                ByteOrderType order)
    : Owner(owner)
    , InputFile(std::move(fin))
    , Order(order)
    , SwapBytes((order == LeastSignificantFirst) != HostIsLittleEndian())
  {
    this->InputFile->seekg(0, std::ios::end);
    std::streamoff size = this->InputFile->tellg();
    this->FileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
    this->InputFile->seekg(0);
  }
  virtual ~plELFInternal() = default;

  virtual unsigned int GetNumberOfSections() const = 0;
  virtual unsigned int GetDynamicEntryCount() = 0;
  virtual unsigned long GetDynamicEntryPosition(int j) = 0;
  virtual plELF::StringEntry const* GetDynamicSectionString(unsigned int tag) = 0;
  virtual void PrintInfo(std::ostream& os) const = 0;

  plELF::FileType GetFileType() const { return this->FileKind; }

  // Seeks and reads; false when the stream is no longer good.
  bool ReadBytes(uint64_t pos, uint64_t size, char* buf)
  {
    if (pos > uint64_t(std::numeric_limits<std::streamoff>::max()) ||
        size > uint64_t(std::numeric_limits<std::streamsize>::max())) {
      return false;
    }
    this->InputFile->seekg(static_cast<std::streamoff>(pos));
    this->InputFile->read(buf, static_cast<std::streamsize>(size));
    return this->InputFile->good();
  }

protected:
  void SetErrorMessage(std::string const& msg)
  {
    this->Owner->ErrorText = msg;
    this->FileKind = plELF::InvalidFile;
  }

  void PrintHeaderInfo(std::ostream& os, const char* bits) const
  {
    os << "ELF " << bits
       << (this->Order == MostSignificantFirst ? " MSB" : " LSB")
       << kFileTypeText[this->FileKind] << "\n";
  }

  plELF* Owner;
  std::unique_ptr<plsys::ifstream> InputFile;
  ByteOrderType Order;
  plELF::FileType FileKind = plELF::InvalidFile;
  // Starts from the identification byte; the header check may invert it.
  bool SwapBytes;
  // Index of the last SHT_DYNAMIC section header; -1 while none is known.
  int DynamicSection = -1;
  // Hits and misses alike; a miss has FileOffset 0.
  std::map<unsigned int, plELF::StringEntry> StringCache;
  // Bounds the tables the headers claim, so that no size is taken on trust.
  uint64_t FileSize = 0;
};

namespace {

struct plELFTypes32
{
  typedef Elf32_Ehdr ELF_Ehdr;
  typedef Elf32_Shdr ELF_Shdr;
  typedef Elf32_Dyn ELF_Dyn;
  static const char* GetName() { return "32-bit"; }
};

struct plELFTypes64
{
  typedef Elf64_Ehdr ELF_Ehdr;
  typedef Elf64_Shdr ELF_Shdr;
  typedef Elf64_Dyn ELF_Dyn;
  static const char* GetName() { return "64-bit"; }
};

static_assert(sizeof(Elf32_Ehdr) == 52 && sizeof(Elf64_Ehdr) == 64 &&
                sizeof(Elf32_Shdr) == 40 && sizeof(Elf64_Shdr) == 64 &&
                sizeof(Elf32_Dyn) == 8 && sizeof(Elf64_Dyn) == 16,
              "ELF layouts");

template <class Types>
class plELFInternalImpl : public plELFInternal
{
public:
  typedef typename Types::ELF_Ehdr ELF_Ehdr;
  typedef typename Types::ELF_Shdr ELF_Shdr;
  typedef typename Types::ELF_Dyn ELF_Dyn;

  plELFInternalImpl(plELF* owner, std::unique_ptr<plsys::ifstream> fin,
                    ByteOrderType order);

  unsigned int GetNumberOfSections() const override
  {
    return this->FileHeader.e_shnum;
  }
  unsigned int GetDynamicEntryCount() override;
  unsigned long GetDynamicEntryPosition(int j) override;
  plELF::StringEntry const* GetDynamicSectionString(unsigned int tag) override;
  void PrintInfo(std::ostream& os) const override
  {
    this->PrintHeaderInfo(os, Types::GetName());
  }

private:
  bool ReadFileHeader();
  bool SetFileKind();
  bool LoadSectionHeaders();
  bool LoadDynamicSection();
  bool DynamicSectionFail();
  void ScanString(ELF_Shdr const& strtab, uint64_t offset,
                  plELF::StringEntry& se);
  void SwapHeader(ELF_Ehdr& h);
  void SwapSection(ELF_Shdr& s);

  ELF_Ehdr FileHeader;
  std::vector<ELF_Shdr> Sections;
  // Loaded on first need; empty until then.
  std::vector<ELF_Dyn> DynamicEntries;
};

template <class Types>
plELFInternalImpl<Types>::plELFInternalImpl(
  plELF* owner, std::unique_ptr<plsys::ifstream> fin, ByteOrderType order)
  : plELFInternal(owner, std::move(fin), order)
{
  if (this->ReadFileHeader() && this->SetFileKind()) {
    this->LoadSectionHeaders();
  }
}

template <class Types>
bool plELFInternalImpl<Types>::ReadFileHeader()
{
  if (!this->ReadBytes(0, sizeof(this->FileHeader),
                       reinterpret_cast<char*>(&this->FileHeader))) {
    this->SetErrorMessage("Failed to read main ELF header.");
    return false;
  }
  // A type that only makes sense the other way round means the
  // identification byte lied about the byte order.
  auto type = this->FileHeader.e_type;
  if (this->SwapBytes) {
    plELFByteSwap(type);
  }
  if (!KnownFileType(type)) {
    plELFByteSwap(type);
    if (KnownFileType(type)) {
      this->SwapBytes = !this->SwapBytes;
    }
  }
  if (this->SwapBytes) {
    this->SwapHeader(this->FileHeader);
  }
  return true;
}

template <class Types>
bool plELFInternalImpl<Types>::SetFileKind()
{
  unsigned int type = this->FileHeader.e_type;
  if (type == ET_NONE) {
    this->SetErrorMessage("ELF file type is NONE.");
    return false;
  }
  if (type <= ET_CORE) {
    this->FileKind = static_cast<plELF::FileType>(type);
  } else if (type >= ET_LOOS && type <= ET_HIOS) {
    this->FileKind = plELF::OsSpecific;
  } else if (type >= ET_LOPROC) {
    this->FileKind = plELF::ProcessorSpecific;
  } else {
    this->SetErrorMessage("Unknown ELF file type " + std::to_string(type));
    return false;
  }
  return true;
}

template <class Types>
bool plELFInternalImpl<Types>::LoadSectionHeaders()
{
  ELF_Ehdr const& h = this->FileHeader;
  uint64_t tableSize = uint64_t(h.e_shnum) * h.e_shentsize;
  bool fits = h.e_shnum == 0 ||
    (h.e_shentsize >= sizeof(ELF_Shdr) && h.e_shoff <= this->FileSize &&
     tableSize <= this->FileSize - h.e_shoff);
  if (fits) {
    this->Sections.resize(h.e_shnum);
  }
  for (unsigned int i = 0; fits && i < h.e_shnum; ++i) {
    ELF_Shdr& s = this->Sections[i];
    fits = this->ReadBytes(h.e_shoff + uint64_t(i) * h.e_shentsize, sizeof(s),
                           reinterpret_cast<char*>(&s));
    if (!fits) {
      break;
    }
    if (this->SwapBytes) {
      this->SwapSection(s);
    }
    if (s.sh_type == SHT_DYNAMIC) {
      this->DynamicSection = static_cast<int>(i);
    }
  }
  if (!fits) {
    this->SetErrorMessage("Failed to load section headers.");
  }
  return fits;
}

template <class Types>
bool plELFInternalImpl<Types>::LoadDynamicSection()
{
  if (!this->DynamicEntries.empty()) {
    return true;
  }
  if (this->DynamicSection < 0) {
    return false;
  }
  ELF_Shdr const& sec = this->Sections[this->DynamicSection];
  if (sec.sh_entsize < sizeof(ELF_Dyn) || sec.sh_offset > this->FileSize ||
      sec.sh_size > this->FileSize - sec.sh_offset) {
    return this->DynamicSectionFail();
  }
  this->DynamicEntries.resize(sec.sh_size / sec.sh_entsize);
  for (size_t i = 0; i < this->DynamicEntries.size(); ++i) {
    ELF_Dyn& d = this->DynamicEntries[i];
    if (!this->ReadBytes(sec.sh_offset + i * sec.sh_entsize, sizeof(d),
                         reinterpret_cast<char*>(&d))) {
      return this->DynamicSectionFail();
    }
    if (this->SwapBytes) {
      plELFByteSwap(d.d_tag);
      if (TagValueIsSwapped(d.d_tag)) {
        plELFByteSwap(d.d_un.d_val);
      }
    }
  }
  return true;
}

template <class Types>
bool plELFInternalImpl<Types>::DynamicSectionFail()
{
  this->DynamicEntries.clear();
  this->SetErrorMessage("Error reading entry from DYNAMIC section.");
  this->DynamicSection = -1;
  return false;
}

template <class Types>
unsigned int plELFInternalImpl<Types>::GetDynamicEntryCount()
{
  if (!this->LoadDynamicSection()) {
    return 0;
  }
  for (size_t i = 0; i < this->DynamicEntries.size(); ++i) {
    if (this->DynamicEntries[i].d_tag == DT_NULL) {
      return static_cast<unsigned int>(i);
    }
  }
  return static_cast<unsigned int>(this->DynamicEntries.size());
}

template <class Types>
unsigned long plELFInternalImpl<Types>::GetDynamicEntryPosition(int j)
{
  if (!this->LoadDynamicSection() || j < 0 ||
      static_cast<size_t>(j) >= this->DynamicEntries.size()) {
    return 0;
  }
  ELF_Shdr const& sec = this->Sections[this->DynamicSection];
  return static_cast<unsigned long>(sec.sh_offset + uint64_t(j) * sec.sh_entsize);
}

template <class Types>
plELF::StringEntry const* plELFInternalImpl<Types>::GetDynamicSectionString(
  unsigned int tag)
{
  auto cached = this->StringCache.find(tag);
  if (cached != this->StringCache.end()) {
    return cached->second.FileOffset ? &cached->second : nullptr;
  }
  plELF::StringEntry& se = this->StringCache[tag];
  se.FileOffset = 0;
  se.SpaceAvailable = 0;
  se.EntryIndex = -1;
  if (!this->LoadDynamicSection()) {
    return nullptr;
  }
  ELF_Shdr const& dyn = this->Sections[this->DynamicSection];
  if (dyn.sh_link >= this->Sections.size()) {
    this->SetErrorMessage("Section DYNAMIC has invalid string table index.");
    return nullptr;
  }
  ELF_Shdr const& strtab = this->Sections[dyn.sh_link];
  for (size_t i = 0; i < this->DynamicEntries.size(); ++i) {
    ELF_Dyn const& d = this->DynamicEntries[i];
    if (d.d_tag != static_cast<decltype(d.d_tag)>(tag)) {
      continue;
    }
    if (d.d_un.d_val >= strtab.sh_size) {
      this->SetErrorMessage("Section DYNAMIC references string beyond the "
                            "end of its string section.");
      return nullptr;
    }
    this->ScanString(strtab, d.d_un.d_val, se);
    if (!this->InputFile->good()) {
      this->SetErrorMessage("Dynamic section specifies unreadable RPATH.");
      se.Text.clear();
      return nullptr;
    }
    se.EntryIndex = static_cast<int>(i);
    return &se;
  }
  return nullptr;
}

// Reads the string at offset and counts the zero bytes after it, stopping
// at the next non-zero byte or the end of the table.
template <class Types>
void plELFInternalImpl<Types>::ScanString(ELF_Shdr const& strtab,
                                          uint64_t offset,
                                          plELF::StringEntry& se)
{
  uint64_t first = strtab.sh_offset + offset;
  uint64_t end = SaturatingAdd(strtab.sh_offset, strtab.sh_size);
  if (first > uint64_t(std::numeric_limits<std::streamoff>::max())) {
    this->InputFile->setstate(std::ios::failbit);
    return;
  }
  this->InputFile->seekg(static_cast<std::streamoff>(first));
  bool terminated = false;
  uint64_t pos = first;
  for (; pos < end; ++pos) {
    char c;
    if (!this->InputFile->get(c)) {
      return;
    }
    if (c == 0) {
      terminated = true;
    } else if (terminated) {
      break;
    } else {
      se.Text += c;
    }
  }
  se.FileOffset = static_cast<unsigned long>(first);
  se.SpaceAvailable = static_cast<unsigned long>(pos - first);
}

template <class Types>
void plELFInternalImpl<Types>::SwapHeader(ELF_Ehdr& h)
{
  plELFByteSwap(h.e_type);
  plELFByteSwap(h.e_machine);
  plELFByteSwap(h.e_version);
  plELFByteSwap(h.e_entry);
  plELFByteSwap(h.e_phoff);
  plELFByteSwap(h.e_shoff);
  plELFByteSwap(h.e_flags);
  plELFByteSwap(h.e_ehsize);
  plELFByteSwap(h.e_phentsize);
  plELFByteSwap(h.e_phnum);
  plELFByteSwap(h.e_shentsize);
  plELFByteSwap(h.e_shnum);
  plELFByteSwap(h.e_shstrndx);
}

template <class Types>
void plELFInternalImpl<Types>::SwapSection(ELF_Shdr& s)
{
  plELFByteSwap(s.sh_name);
  plELFByteSwap(s.sh_type);
  plELFByteSwap(s.sh_flags);
  plELFByteSwap(s.sh_addr);
  plELFByteSwap(s.sh_offset);
  plELFByteSwap(s.sh_size);
  plELFByteSwap(s.sh_link);
  plELFByteSwap(s.sh_info);
  plELFByteSwap(s.sh_addralign);
  plELFByteSwap(s.sh_entsize);
}

} // namespace

plELF::plELF(std::string const& fileName)
{
  std::unique_ptr<plsys::ifstream> fin(
    new plsys::ifstream(fileName.c_str(), std::ios::in | std::ios::binary));
  if (!*fin) {
    this->ErrorText = "Error opening input file.";
    return;
  }
  unsigned char ident[EI_NIDENT];
  if (!fin->read(reinterpret_cast<char*>(ident), EI_NIDENT)) {
    this->ErrorText = "Error reading ELF identification.";
    return;
  }
  if (!fin->seekg(0)) {
    this->ErrorText = "Error seeking to beginning of file.";
    return;
  }
  if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 ||
      ident[EI_MAG2] != ELFMAG2 || ident[EI_MAG3] != ELFMAG3) {
    this->ErrorText = "File does not have a valid ELF identification.";
    return;
  }
  plELFInternal::ByteOrderType order;
  if (ident[EI_DATA] == ELFDATA2LSB) {
    order = plELFInternal::LeastSignificantFirst;
  } else if (ident[EI_DATA] == ELFDATA2MSB) {
    order = plELFInternal::MostSignificantFirst;
  } else {
    this->ErrorText = "ELF file is not LSB or MSB encoded.";
    return;
  }
  if (ident[EI_CLASS] == ELFCLASS32) {
    this->Reader.reset(
      new plELFInternalImpl<plELFTypes32>(this, std::move(fin), order));
  } else if (ident[EI_CLASS] == ELFCLASS64) {
    this->Reader.reset(
      new plELFInternalImpl<plELFTypes64>(this, std::move(fin), order));
  } else {
    this->ErrorText = "ELF file class is not 32-bit or 64-bit.";
  }
}

plELF::~plELF() = default;

bool plELF::Valid() const
{
  return this->Reader && this->Reader->GetFileType() != InvalidFile;
}

plELF::FileType plELF::GetFileType() const
{
  return this->Valid() ? this->Reader->GetFileType() : InvalidFile;
}

unsigned int plELF::GetNumberOfSections() const
{
  return this->Valid() ? this->Reader->GetNumberOfSections() : 0;
}

unsigned int plELF::GetDynamicEntryCount() const
{
  return this->Valid() ? this->Reader->GetDynamicEntryCount() : 0;
}

unsigned long plELF::GetDynamicEntryPosition(int j) const
{
  return this->Valid() ? this->Reader->GetDynamicEntryPosition(j) : 0;
}

bool plELF::ReadBytes(unsigned long pos, unsigned long size, char* buf) const
{
  return this->Valid() && this->Reader->ReadBytes(pos, size, buf);
}

plELF::StringEntry const* plELF::GetSOName() const
{
  if (this->GetFileType() != SharedLibrary) {
    return nullptr;
  }
  return this->Reader->GetDynamicSectionString(DT_SONAME);
}

bool plELF::GetSOName(std::string& soname) const
{
  StringEntry const* se = this->GetSOName();
  if (!se) {
    return false;
  }
  soname = se->Text;
  return true;
}

plELF::StringEntry const* plELF::GetRPath() const
{
  FileType t = this->GetFileType();
  if (t != Executable && t != SharedLibrary) {
    return nullptr;
  }
  return this->Reader->GetDynamicSectionString(DT_RPATH);
}

plELF::StringEntry const* plELF::GetRunPath() const
{
  FileType t = this->GetFileType();
  if (t != Executable && t != SharedLibrary) {
    return nullptr;
  }
  return this->Reader->GetDynamicSectionString(DT_RUNPATH);
}

void plELF::PrintInfo(std::ostream& os) const
{
  if (this->Valid()) {
    this->Reader->PrintInfo(os);
  } else {
    os << "Not a valid ELF file.\n";
  }
}
