// The 488.2 driver bound at run time with dlopen.
#include "platform/GpibLibrary.h"

#include <cstdlib>

#include <dlfcn.h>

namespace {

constexpr const char* DefaultLibrary = "libgpib.so.0";

std::string LibraryFromEnvironment()
{
    // A variable that is set but empty counts as not set.
    const char* set = std::getenv("TESSIVAR_GPIB_LIBRARY");
    return (set != nullptr && *set != '\0') ? std::string(set) : std::string(DefaultLibrary);
}

// Status of a call that could not reach the driver.
int NoDriver() { return GPIB_ERR; }

// Gives null when the library lacks the name; Bound gathers such gaps before it accepts the
// library.
template <typename Fn>
Fn Resolve(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(handle, name));
}

} // namespace

// Constructing it loads nothing; the library is opened by the first driver call or by Load.
TGpibDriver Gpib;

// The environment is not read here, so a value set later, but before the load, still counts.
TGpibDriver::TGpibDriver() : m_fromEnvironment(true) {}

TGpibDriver::TGpibDriver(std::string library) : m_fromEnvironment(false), m_library(std::move(library)) {}

// The library stays loaded for the life of the process: the driver may keep
// state (open descriptors, its own threads) beyond our last call.
TGpibDriver::~TGpibDriver() = default;

// Once loaded, this is the name that was really opened, even if the environment has changed since.
// Before that, it is the name the next attempt would use. The lock is needed because Bound writes
// m_library.
std::string TGpibDriver::LibraryName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_loaded || !m_fromEnvironment)
        return m_library;
    return LibraryFromEnvironment();
}

// Reads the flag without the lock, so it does not wait for a load in progress on another thread.
bool TGpibDriver::Loaded() const { return m_loaded.load(); }

// Empty before the first attempt too; each failed attempt replaces the text.
std::string TGpibDriver::LoadError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded ? std::string() : m_loadError;
}

bool TGpibDriver::Load() { return Bound() != nullptr; }

// The lookup for the status readers: it starts no load, so asking for a status cannot itself open
// the library.
const TGpibDriver::Binding* TGpibDriver::BoundNow() const { return m_loaded.load() ? &m_binding : nullptr; }

const TGpibDriver::Binding* TGpibDriver::Bound()
{
    // The usual path takes no lock: m_binding is written before the flag is set and is not changed
    // afterwards.
    if (m_loaded.load())
        return &m_binding;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tested again because another thread may have finished loading while this one waited for the
    // lock.
    if (m_loaded.load())
        return &m_binding;

    // The environment is read again at each attempt, so a changed variable takes effect after a
    // failure. The dlerror call that follows drops an old message, so the one read after dlopen
    // belongs to this attempt.
    std::string library = m_fromEnvironment ? LibraryFromEnvironment() : m_library;
    ::dlerror();
    // Local binding: the driver's names never mix with this program's or another library's.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Kept in a variable because reading the message also clears it; a second call would
        // return null.
        const char* why = ::dlerror();
        m_loadError = "The GPIB driver library " + library + " cannot be loaded" +
                      (why != nullptr ? std::string(": ") + why : std::string());
        return nullptr;
    }

    // Filled as a local copy, so a library that turns out incomplete leaves m_binding untouched.
    Binding b;
    b.handle = handle;
    b.ibdev = Resolve<ibdev_fn>(handle, "ibdev");
    b.ibclr = Resolve<ibclr_fn>(handle, "ibclr");
    b.ibwrt = Resolve<ibwrt_fn>(handle, "ibwrt");
    b.ibrd = Resolve<ibrd_fn>(handle, "ibrd");
    b.ibconfig = Resolve<ibconfig_fn>(handle, "ibconfig");
    b.ibloc = Resolve<ibloc_fn>(handle, "ibloc");
    b.ibonl = Resolve<ibonl_fn>(handle, "ibonl");
    b.threadIbsta = Resolve<ThreadIbsta_fn>(handle, "ThreadIbsta");
    b.threadIberr = Resolve<ThreadIberr_fn>(handle, "ThreadIberr");
    b.threadIbcnt = Resolve<ThreadIbcnt_fn>(handle, "ThreadIbcnt");
    // These are the driver's variables, not functions. They are volatile because the driver
    // changes them where the compiler cannot see it.
    b.ibsta = static_cast<const volatile int*>(::dlsym(handle, "ibsta"));
    b.iberr = static_cast<const volatile int*>(::dlsym(handle, "iberr"));
    b.ibcnt = static_cast<const volatile int*>(::dlsym(handle, "ibcnt"));

    std::string missing;
    // Collects the names instead of stopping at the first gap, so one message lists them together,
    // such as "ibloc, iberr".
    auto need = [&missing](bool present, const char* name) {
        if (!present)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    need(b.ibdev != nullptr, "ibdev");
    need(b.ibclr != nullptr, "ibclr");
    need(b.ibwrt != nullptr, "ibwrt");
    need(b.ibrd != nullptr, "ibrd");
    need(b.ibconfig != nullptr, "ibconfig");
    need(b.ibloc != nullptr, "ibloc");
    need(b.ibonl != nullptr, "ibonl");
    // Either form will do for the status, error and count: the per-thread function or the global
    // variable.
    need(b.threadIbsta != nullptr || b.ibsta != nullptr, "ibsta");
    need(b.threadIberr != nullptr || b.iberr != nullptr, "iberr");
    need(b.threadIbcnt != nullptr || b.ibcnt != nullptr, "ibcnt");
    // An incomplete library is closed again, and the next attempt starts from dlopen.
    if (!missing.empty()) {
        ::dlclose(handle);
        m_loadError = "The GPIB driver library " + library + " does not provide " + missing;
        return nullptr;
    }

    // The order matters: the flag is set last, so a thread that sees it without the lock finds the
    // binding complete.
    m_binding = b;
    m_library = library;
    m_loadError.clear();
    m_loaded.store(true);
    return &m_binding;
}

int TGpibDriver::ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    const Binding* b = Bound();
    return b ? b->ibdev(board, pad, sad, tmo, eot, eos) : NoDriver();
}

// A null binding means that the load was tried in this very call and failed. A later call tries
// again, so it goes through once the library can be loaded.
int TGpibDriver::ibclr(int ud)
{
    const Binding* b = Bound();
    return b ? b->ibclr(ud) : NoDriver();
}

int TGpibDriver::ibwrt(int ud, const void* buf, long count)
{
    const Binding* b = Bound();
    return b ? b->ibwrt(ud, buf, count) : NoDriver();
}

int TGpibDriver::ibrd(int ud, void* buf, long count)
{
    const Binding* b = Bound();
    return b ? b->ibrd(ud, buf, count) : NoDriver();
}

int TGpibDriver::ibconfig(int ud, int option, int value)
{
    const Binding* b = Bound();
    return b ? b->ibconfig(ud, option, value) : NoDriver();
}

int TGpibDriver::ibloc(int ud)
{
    const Binding* b = Bound();
    return b ? b->ibloc(ud) : NoDriver();
}

int TGpibDriver::ibonl(int ud, int v)
{
    const Binding* b = Bound();
    return b ? b->ibonl(ud, v) : NoDriver();
}

int TGpibDriver::Ibsta() const
{
    const Binding* b = BoundNow();
    if (b == nullptr)
        return GPIB_ERR;
    // The per-thread word comes first, since the global one may already hold another thread's
    // result. One of the two exists, or Bound would have refused the library.
    return b->threadIbsta ? b->threadIbsta() : *b->ibsta;
}

int TGpibDriver::Iberr() const
{
    const Binding* b = BoundNow();
    // EDVR has the value 0, so it means something only together with the ERR bit from Ibsta.
    if (b == nullptr)
        return GPIB_EDVR;
    return b->threadIberr ? b->threadIberr() : *b->iberr;
}

int TGpibDriver::Ibcnt() const
{
    const Binding* b = BoundNow();
    if (b == nullptr)
        return 0;
    return b->threadIbcnt ? b->threadIbcnt() : *b->ibcnt;
}
