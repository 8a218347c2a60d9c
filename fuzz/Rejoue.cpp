// Without libFuzzer: feeds every file of the folders given to the target once, as the fuzzer
// would. Exit 0 when each ran to its end; a fault crashes, as under the fuzzer.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille);

int main(int argc, char *argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    int entrees = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QFile::decodeName(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray octets = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(octets.constData()), size_t(octets.size()));
            ++entrees;
        }
    }
    std::printf("%d entrée(s) rejouée(s)\n", entrees);
    return entrees > 0 ? 0 : 1;
}
