// tavu-tool decode: raw PCM and WAVE output, the report on stderr, and the
// failure for files without a playable frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Mp3TestUtil.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

// Every test here first checks that this binary exists and skips when it does not.
const std::string kDecodeTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

// This run's own folder for what the tool reads and writes.
const std::filesystem::path& DecodeFolder()
{
    // A function-local static, so the scratch folder is made on the first call and every test in
    // this file shares it for the rest of the run.
    static const ScratchDir s_dir{"decode-"};
    return s_dir.path;
}

int RunDecode(const std::string& args, std::string* err = nullptr)
{
    const std::string errFile = (DecodeFolder() / "decode-err.txt").string();
    // The arguments are pasted into a shell command line, so callers wrap each path in single
    // quotes. The raw std::system status is returned, which on POSIX holds the tool's exit code
    // shifted left by 8.
    const int rc = std::system((kDecodeTool + " decode " + args + " 2>'" + errFile + "'").c_str());
    if (err != nullptr)
        *err = ReadHostFile(errFile);
    // The report file is removed after reading so it does not stay in the shared folder between
    // runs.
    std::filesystem::remove(errFile);
    return rc;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = (DecodeFolder() / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// n frames of 48 kHz stereo Layer II.
std::string Layer2Frames(int n)
{
    CMp3FrameWriter::Header h;
    h.layer = 2;
    h.bitrateIndex = 10;
    h.sampleIndex = 1;
    h.mode = 0;
    std::string bytes;
    // Every frame is built from the same header and body, so n frames decode to n × 1152 samples
    // per channel.
    for (int i = 0; i < n; ++i)
        bytes += CMp3FrameWriter::Layer12Frame(h, CMp3FrameWriter::Body{3, 0, 20, 2, false});
    return bytes;
}

TEST(DecodeCommand, WritesRawPcmAndWave)
{
    if (!std::filesystem::exists(kDecodeTool))
        GTEST_SKIP() << "tavu-tool is not built";
    const std::string bytes = Layer2Frames(6);
    const std::string in = WriteFile("decode-in.mp2", bytes);
    const std::string raw = (DecodeFolder() / "decode-out.raw").string();
    const std::string wav = (DecodeFolder() / "decode-out.wav").string();
    std::string err;
    ASSERT_EQ(RunDecode("'" + in + "' '" + raw + "'", &err), 0) << err;
    EXPECT_NE(err.find("48000 Hz, 2 channels, 6 frames"), std::string::npos) << err;
    const std::string pcm = ReadHostFile(raw);
    // 6 frames × 1152 samples × 2 channels × 2 bytes = 27648 bytes.
    EXPECT_EQ(pcm.size(), 6u * 1152u * 2u * 2u);
    // The tool's raw output must match what the in-process decoder gives for the same bytes.
    EXPECT_EQ(ToSamples(pcm), DecodeBytes(bytes).samples);

    ASSERT_EQ(RunDecode("--wav '" + in + "' '" + wav + "'"), 0);
    const std::string w = ReadHostFile(wav);
    // The WAVE file is a 44-byte header followed by exactly the raw PCM.
    ASSERT_EQ(w.size(), 44u + pcm.size());
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.substr(36, 4), "data");
    // Bytes 24 and 25 are the little-endian low half of the sample rate; 48000 fits in 16 bits, so
    // the mask leaves it unchanged.
    EXPECT_EQ(static_cast<uint8_t>(w[24]) | (static_cast<uint8_t>(w[25]) << 8), 48000 & 0xFFFF);
    EXPECT_EQ(w.substr(44), pcm);
}

TEST(DecodeCommand, FailsWithoutAPlayableFrame)
{
    if (!std::filesystem::exists(kDecodeTool))
        GTEST_SKIP() << "tavu-tool is not built";
    const std::string junk = WriteFile("decode-junk.bin", std::string(5000, '\x42'));
    const std::string out = (DecodeFolder() / "decode-junk.raw").string();
    std::string err;
    EXPECT_NE(RunDecode("'" + junk + "' '" + out + "'", &err), 0);
    EXPECT_NE(err.find("no playable frame"), std::string::npos) << err;
    // A missing input and a wrong argument count are checked only for a nonzero status, not for
    // their report.
    EXPECT_NE(RunDecode("'" + junk + ".missing' '" + out + "'"), 0);
    EXPECT_NE(RunDecode("only-one-argument"), 0);
}

TEST(DecodeCommand, NeverOverwritesTheInputNorLeavesACutOutput)
{
    if (!std::filesystem::exists(kDecodeTool))
        GTEST_SKIP() << "tavu-tool is not built";
    const std::string bytes = Layer2Frames(1);
    const std::string in = WriteFile("decode-self.mp2", bytes);
    std::string err;
    // The same file by the same name, and by a second name.
    EXPECT_EQ(RunDecode("'" + in + "' '" + in + "'", &err), 1 << 8);
    EXPECT_NE(err.find("would overwrite the input"), std::string::npos) << err;
    const std::string link = (DecodeFolder() / "decode-self-link.mp2").string();
    std::filesystem::remove(link);
    // A hard link names the same file, so the check cannot rest on comparing the two path strings.
    std::filesystem::create_hard_link(in, link);
    EXPECT_EQ(RunDecode("'" + in + "' '" + link + "'"), 1 << 8);
    EXPECT_EQ(ReadHostFile(in), bytes);

    // A failed decode leaves an existing output as it was and no temporary;
    // the files beside it, whatever their names, are never touched.
    const std::string junk = WriteFile("decode-self-junk.bin", std::string(3000, '\x42'));
    const std::string out = WriteFile("decode-self-out.raw", "old");
    // These decoys use names that a temporary or new output could take, and they must come through
    // every run with their bytes.
    WriteFile("decode-self-out.raw.tavu-tmp", "mine");
    WriteFile("decode-self-out.raw.new", "mine too");
    // Every file named after the output but the output itself, with its bytes.
    auto beside = [] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(DecodeFolder())) {
            const std::string name = e.path().filename().string();
            // Only files whose names contain the output's name are kept, which leaves out the
            // inputs and the report file.
            if (name != "decode-self-out.raw" && name.find("decode-self-out.raw") != std::string::npos)
                files[name] = ReadHostFile(e.path().string());
        }
        return files;
    };
    const std::map<std::string, std::string> mine = {{"decode-self-out.raw.new", "mine too"},
                                                     {"decode-self-out.raw.tavu-tmp", "mine"}};
    EXPECT_NE(RunDecode("'" + junk + "' '" + out + "'"), 0);
    EXPECT_EQ(ReadHostFile(out), "old");
    EXPECT_EQ(beside(), mine);
    for (const char* wav : {"", "--wav "}) {
        SCOPED_TRACE(wav);
        ASSERT_EQ(RunDecode(wav + std::string("'") + in + "' '" + out + "'"), 0);
        // One frame gives 1152 × 2 × 2 = 4608 bytes, plus the 44-byte header when the output is
        // WAVE.
        EXPECT_EQ(ReadHostFile(out).size(), (wav[0] != '\0' ? 44u : 0u) + 1152u * 2u * 2u);
        EXPECT_EQ(beside(), mine);
    }
    // A special file is written as it is.
    EXPECT_EQ(RunDecode("'" + in + "' /dev/null"), 0);
}

}  // namespace
