#pragma once
#include <QByteArray>
#include <QString>

// The one way every whole file of the program is rewritten: a temporary file in the same
// folder renamed over the target, so a crash or a full disk never leaves half a file.
// Where the rename is refused (some network shares) it falls back to a direct write.
// Returns false and fills error (a French sentence naming the file) on failure.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// Reads a whole file. Returns false and fills error when it cannot be opened.
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr);
