/*
 * Loads libmpg123 at run time and decodes MP3 files to 16-bit PCM for comparison. The constructor
 * tries two library names, resolves ten entry points through Bind and calls mpg123_init only when
 * all of them resolved, which Available() reports. Decode takes a fresh handle through new, param,
 * format setup, open, a read loop, getformat, close and delete, so no decoder state is kept
 * between calls. Copying is deleted because the destructor frees the library handle.
 */
#pragma once
// libmpg123, loaded at run time when the system has it, as a reference
// decoder for tests and benchmarks only (the game never uses it).  Decodes a
// whole file to signed 16-bit interleaved PCM, without gapless trimming so
// that its samples line up with ours from the first frame on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/Module.h"

class Mpg123Oracle {
public:
    Mpg123Oracle()
    {
        // The versioned name is tried first; the first name that loads wins.
        for (const char* name : {"libmpg123.so.0", "libmpg123.so"}) {
            m_module = plat::Module::LoadLibrary(name);
            if (m_module != nullptr)
                break;
        }
        if (m_module == nullptr)
            return;
        Bind(m_init, "mpg123_init");
        Bind(m_new, "mpg123_new");
        Bind(m_param, "mpg123_param");
        Bind(m_formatNone, "mpg123_format_none");
        Bind(m_format, "mpg123_format");
        Bind(m_open, "mpg123_open");
        Bind(m_read, "mpg123_read");
        Bind(m_getformat, "mpg123_getformat");
        Bind(m_close, "mpg123_close");
        Bind(m_delete, "mpg123_delete");
        // Any unresolved symbol leaves m_ok false, so Decode returns a default Result (ok false,
        // no samples) and mpg123_init is never called.
        m_ok = m_init && m_new && m_param && m_formatNone && m_format && m_open && m_read && m_getformat && m_close &&
               m_delete;
        if (m_ok)
            m_init();
    }
    ~Mpg123Oracle()
    {
        if (m_module != nullptr)
            plat::Module::FreeLibrary(m_module);
    }
    Mpg123Oracle(const Mpg123Oracle&) = delete;
    Mpg123Oracle& operator=(const Mpg123Oracle&) = delete;

    bool Available() const { return m_ok; }

    struct Result {
        bool ok = false;
        long rate = 0;
        int channels = 0;
        std::vector<int16_t> samples;
    };

    // Decodes a host file.  keepSamples false only counts (for benchmarks).
    Result Decode(const std::string& path, bool keepSamples = true) const
    {
        Result r;
        if (!m_ok)
            return r;
        int err = 0;
        void* h = m_new(nullptr, &err);
        if (h == nullptr)
            return r;
        m_param(h, kRemoveFlags, kGapless, 0.0);
        m_param(h, kAddFlags, kQuiet | kIgnoreInfoFrame, 0.0);
        // All output formats are cleared, then each listed rate is allowed with the signed 16-bit
        // encoding only, so the read loop can treat every byte pair as one int16_t sample.
        m_formatNone(h);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            m_format(h, rate, 3, kSigned16);
        if (m_open(h, path.c_str()) != 0) {
            m_delete(h);
            return r;
        }
        std::vector<unsigned char> buf(1 << 16);
        // Bytes are kept before rc is checked, since a read that reports a new format can still
        // have filled the buffer; done / 2 turns bytes into samples. Any other nonzero rc, the end
        // of the stream included, ends the loop.
        for (;;) {
            size_t done = 0;
            int rc = m_read(h, buf.data(), buf.size(), &done);
            if (done > 0 && keepSamples) {
                const int16_t* s = reinterpret_cast<const int16_t*>(buf.data());
                r.samples.insert(r.samples.end(), s, s + done / 2);
            }
            if (rc == kNewFormat)
                continue;
            if (rc != 0)
                break;
        }
        int enc = 0;
        // Queried after the loop, rate and channels describe the last format the stream used.
        m_getformat(h, &r.rate, &r.channels, &enc);
        m_close(h);
        m_delete(h);
        r.ok = true;
        return r;
    }

private:
    // Values of libmpg123's public interface.
    static constexpr int kAddFlags = 2, kRemoveFlags = 13;
    static constexpr long kQuiet = 0x20, kGapless = 0x40, kIgnoreInfoFrame = 0x4000;
    static constexpr int kSigned16 = 0xD0;
    static constexpr int kNewFormat = -11;

    template <class F>
    void Bind(F& f, const char* name)
    {
        // A null address leaves the member null, which the all-of check in the constructor
        // catches.
        f = reinterpret_cast<F>(plat::Module::GetProcAddress(m_module, name));
    }

    plat::ModuleHandle m_module = nullptr;
    bool m_ok = false;
    int (*m_init)() = nullptr;
    void* (*m_new)(const char*, int*) = nullptr;
    int (*m_param)(void*, int, long, double) = nullptr;
    int (*m_formatNone)(void*) = nullptr;
    int (*m_format)(void*, long, int, int) = nullptr;
    int (*m_open)(void*, const char*) = nullptr;
    int (*m_read)(void*, void*, size_t, size_t*) = nullptr;
    int (*m_getformat)(void*, long*, int*, int*) = nullptr;
    int (*m_close)(void*) = nullptr;
    void (*m_delete)(void*) = nullptr;
};
