/*
 * Helpers that write test files and build ZIP archives entry by entry with libzip, optionally
 * ending with a symbolic link.
 */
#pragma once
// Files and ZIP archives written by hand for the maintenance tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <zip.h>

inline void ecris(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

// An archive made by hand, as a tampered or foreign one would be.
inline void archiveForgee(const QString &chemin, const QList<std::pair<QByteArray, QByteArray>> &fichiers, const QByteArray &lien = {})
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    // zip_source_buffer copies nothing and libzip reads the buffers at zip_close, so this list
    // holds a reference to each content until the archive is closed.
    QList<QByteArray> gardes;
    for (const auto &[nom, contenu] : fichiers) {
        gardes << contenu;
        zip_source_t *s = zip_source_buffer(z, gardes.last().constData(), zip_uint64_t(gardes.last().size()), 0);
        QVERIFY(zip_file_add(z, nom.constData(), s, 0) >= 0);
    }
    if (!lien.isEmpty()) {
        static const char cible[] = "/etc";
        zip_source_t *s = zip_source_buffer(z, cible, 4, 0);
        const zip_int64_t i = zip_file_add(z, lien.constData(), s, 0);
        QVERIFY(i >= 0);
        // The Unix mode sits in the upper 16 bits: 0120000 marks a symbolic link, 0777 its
        // permissions, and the entry's content, /etc, becomes the target.
        QVERIFY(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16) == 0);
    }
    QCOMPARE(zip_close(z), 0);
}
