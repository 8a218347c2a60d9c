#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A classic sections-and-keys text file ("Settings.ini"). Section and key names match
// without regard to case; sections, keys, comments and their order survive a rewrite.
// Written in UTF-8; a file that is not valid UTF-8 is read as Windows-1252, the code
// page older installs wrote.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Reads the file afresh; a missing or unreadable file reads as empty.
    void load();
    // Writes the whole file atomically when a value changed since it was read, or when it did
    // not exist. Returns false on failure (error: French, naming the file).
    bool save(QString *error = nullptr);
    // True when a value changed since the file was read or written.
    bool modified() const { return m_modified; }

    const QString &path() const { return m_path; }

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    int intValue(const QString &section, const QString &key, int def) const;
    // The integer of the key when it lies within [min, max]. A value outside gives def and,
    // when warnings is given, a French warning naming the key and the value.
    int intValue(const QString &section, const QString &key, int def, int min, int max, QStringList *warnings) const;
    // A real number written with "." or "," as the decimal separator, within [min, max]
    // (infinities and NaN never are); otherwise def, with a warning as above.
    double realValue(const QString &section, const QString &key, double def, double min, double max, QStringList *warnings) const;
    bool boolValue(const QString &section, const QString &key, bool def) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInt(const QString &section, const QString &key, int value);
    void setBool(const QString &section, const QString &key, bool value);
    void removeKey(const QString &section, const QString &key);
    QStringList keys(const QString &section) const;

    void parse(const QString &text);
    QString text() const;

private:
    struct Line {
        QString raw;     // kept as read for comments and blank lines
        QString key;     // empty for a non-key line
        QString value;
    };
    struct Section {
        QString name;    // empty for the lines before the first section
        std::vector<Line> lines;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    static const Line *findKey(const Section &s, const QString &key);

    QString outOfRange(const QString &section, const QString &key, const QString &def) const;

    QString m_path;
    std::vector<Section> m_sections;
    bool m_existed = false;
    QString m_unreadable; // why an existing file could not be read: it is then never overwritten
    bool m_modified = false;
};
