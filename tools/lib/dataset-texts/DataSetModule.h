#pragma once
// The data-set builder (`tavu-tool data OUTDIR`) is one tool with a module
// per kind of file: sprites, maps, parameters, patterns, scripts, effects,
// music, scenes.  Each module is one source file (in tools/lib/dataset-texts
// or tools/lib/dataset) that registers itself:
//     static DataSetModule s_maps{"maps", 20, &BuildMaps};
// Modules run in order (then by name) and write through a DataSetWriter.
#include <cstdint>
#include <string>
#include <vector>

class DataSetWriter {
public:
    virtual ~DataSetWriter() = default;
    // A file in the main pack "res\Tavu.pk2" (path with "\" separators).
    virtual bool AddMain(const std::string& packPath, const std::vector<uint8_t>& bytes) = 0;
    // A file in the music pack "res\music.pk2".
    virtual bool AddMusic(const std::string& packPath, const std::vector<uint8_t>& bytes) = 0;
    // A plain file under the program folder (path with "\" separators).
    virtual bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) = 0;
    // The program folder being filled (host form, trailing separator).
    virtual std::string OutDir() const = 0;
    // A scratch folder for intermediate files (host form, trailing separator).
    virtual std::string TempDir() = 0;
};

class DataSetModule {
public:
    using Build = bool (*)(DataSetWriter& out);
    DataSetModule(const char* name, int order, Build build);

    static const DataSetModule* First();
    const DataSetModule* Next() const { return m_next; }

    const char* name;
    int order;
    Build build;

private:
    const DataSetModule* m_next = nullptr;
};
