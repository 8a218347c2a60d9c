/*
 * Writes a typed table as an xlsx workbook or as tab-separated text, and converts snapshots and
 * balances into such a table. ecrit composes the workbook in a temporary folder, closes it, reads
 * it back and only then replaces the target, so a failure while composing leaves an existing
 * target as it was. Classeur owns the workbook and picks the form of a cell from the type of its
 * QVariant, so the converters decide what becomes a number and what stays text.
 */
#include "ExportTableur.h"

#include "Balance.h"
#include "core/AtomicFile.h"
#include "core/ErreursSysteme.h"
#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <locale.h>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

// The writer prints numbers and column widths with the C library, which follows LC_NUMERIC:
// under a French locale it would write "2327,13", which no spreadsheet program reads. For
// the time of one file, this thread formats numbers the C way, whatever the program's locale.
class NombresC
{
public:
    NombresC()
        : m_c(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr)))
        , m_avant(m_c ? uselocale(m_c) : locale_t(nullptr))
    {
    }
    ~NombresC()
    {
        // Without the C locale the thread's own was never replaced, so there is nothing to
        // restore.
        if (!m_c)
            return;
        // The thread must leave m_c before it is freed; freeing a locale still in use is
        // undefined.
        uselocale(m_avant);
        freelocale(m_c);
    }
    NombresC(const NombresC &) = delete;
    NombresC &operator=(const NombresC &) = delete;

private:
    // Declared before m_avant because members are initialised in this order, and the initialiser
    // of m_avant reads m_c.
    locale_t m_c;
    locale_t m_avant;
};

// Excel counts its dates from 1900; an older date is written as its text.
bool dateExcel(const QDate &d)
{
    return d.isValid() && d.year() >= 1900 && d.year() <= 9999;
}

// A worksheet cell takes at most 32,767 characters.
QByteArray texteCellule(const QString &texte)
{
    // The cut is made on the QString, before the conversion, so it counts UTF-16 units and not
    // UTF-8 bytes.
    return texte.left(32767).toUtf8();
}

class Classeur
{
public:
    explicit Classeur(const QByteArray &chemin)
    {
        lxw_workbook_options options{};
        // Rows go straight to disk: a table of the whole dossier index stays small in memory.
        options.constant_memory = LXW_TRUE;
        // In constant memory mode a row is flushed once a later one begins, so cells must be
        // written row by row, top to bottom.
        m_classeur = workbook_new_opt(chemin.constData(), &options);
        if (!m_classeur)
            return;
        m_feuille = workbook_add_worksheet(m_classeur, "Ordival");
        m_nombre = workbook_add_format(m_classeur);
        format_set_num_format(m_nombre, "#,##0.00");
        m_date = workbook_add_format(m_classeur);
        format_set_num_format(m_date, "dd/mm/yyyy");
    }
    ~Classeur()
    {
        // Reached with a workbook only when ferme was not called, as after a failed cell. Closing
        // is what releases it; the file this may write goes away with the temporary folder.
        if (m_classeur)
            workbook_close(m_classeur);
    }
    bool valide() const { return m_classeur && m_feuille; }

    lxw_error cellule(lxw_row_t ligne, lxw_col_t colonne, const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Double:
            return worksheet_write_number(m_feuille, ligne, colonne, v.toDouble(), m_nombre);
        case QMetaType::Int: // a count, without decimals
            return worksheet_write_number(m_feuille, ligne, colonne, v.toDouble(), nullptr);
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (dateExcel(d)) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                return worksheet_write_datetime(m_feuille, ligne, colonne, &dt, m_date);
            }
            break;
        }
        default:
            break;
        }
        // Texts end up here, as do dates outside the range of dateExcel. An empty text, such as
        // that of an invalid QVariant, writes no cell at all.
        const QString texte = TableTypee::texteCellule(v);
        if (texte.isEmpty())
            return LXW_NO_ERROR;
        return worksheet_write_string(m_feuille, ligne, colonne, texteCellule(texte).constData(), nullptr);
    }

    void largeur(lxw_col_t colonne, int pixels)
    {
        if (pixels > 0)
            worksheet_set_column_pixels(m_feuille, colonne, colonne, uint32_t(pixels), nullptr);
    }

    // Writes the file; the error of the writer, or none.
    lxw_error ferme()
    {
        const lxw_error e = workbook_close(m_classeur);
        // workbook_close frees the workbook even when it fails, and the sheet and formats with it.
        // The null pointer keeps the destructor from closing it twice; no cell may be written
        // after this.
        m_classeur = nullptr;
        return e;
    }

private:
    lxw_workbook *m_classeur = nullptr;
    lxw_worksheet *m_feuille = nullptr;
    lxw_format *m_nombre = nullptr;
    lxw_format *m_date = nullptr;
};

bool echec(QString *erreur, const QString &chemin, const QString &raison)
{
    if (erreur)
        *erreur = QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.").arg(QDir::toNativeSeparators(chemin), raison);
    // The constant false lets a caller report and leave in one return statement.
    return false;
}

// The workbook writer's failures, in French (its own texts are English).
QString raisonClasseur(lxw_error e, int numeroSysteme)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return erreurs::systeme(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("le classeur n'a pas pu être composé (%1)").arg(erreurs::systeme(numeroSysteme));
    default:
        return QStringLiteral("erreur n° %1 du générateur de classeurs").arg(int(e));
    }
}

} // namespace

bool ExportTableur::ecrit(const QString &chemin, const TableTypee &table, const Avancement &avancement, QString *erreur)
{
    // The writer makes its file in a private folder; the result then replaces the target
    // in one step, like every file of the program.
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return echec(erreur, chemin, QStringLiteral("le dossier temporaire n'a pas pu être créé (%1)").arg(erreurs::systeme(errno)));
    const QString temporaire = dossier.filePath(QStringLiteral("export.xlsx"));
    // Counts the heading row if there is one, the rows, and a last step for replacing the target:
    // headings and 10 rows make 12, of which ecritLigne reports 1 to 11.
    const qint64 total = table.lignes.size() + (table.entetes.isEmpty() ? 0 : 1) + 1;
    {
        // Declared before classeur so that it is destroyed after it: numbers are still printed the
        // C way if the destructor does the closing.
        const NombresC nombresC;
        // Cleared so that a number reported below doesn't date from a call made before this
        // export.
        errno = 0;
        Classeur classeur(QFile::encodeName(temporaire));
        if (!classeur.valide())
            return echec(erreur, chemin, raisonClasseur(LXW_ERROR_CREATING_XLSX_FILE, errno));
        const int colonnes = table.nombreColonnes();
        for (int c = 0; c < table.largeurs.size() && c < colonnes; ++c)
            classeur.largeur(lxw_col_t(c), table.largeurs[c]);
        lxw_row_t ligne = 0;
        const auto ecritLigne = [&](const QList<QVariant> &cellules) {
            // The first failing cell ends the row, before ligne moves on or progress is reported;
            // the loop over the rows then stops as well.
            for (int c = 0; c < cellules.size(); ++c)
                if (const lxw_error e = classeur.cellule(ligne, lxw_col_t(c), cellules[c]); e != LXW_NO_ERROR)
                    return e;
            ++ligne;
            if (avancement)
                avancement(ligne, total);
            return LXW_NO_ERROR;
        };
        lxw_error e = LXW_NO_ERROR;
        if (!table.entetes.isEmpty())
            e = ecritLigne(QList<QVariant>(table.entetes.begin(), table.entetes.end()));
        for (qsizetype i = 0; i < table.lignes.size() && e == LXW_NO_ERROR; ++i)
            e = ecritLigne(table.lignes[i]);
        if (e == LXW_NO_ERROR)
            e = classeur.ferme();
        // errno is read while the return value is built, before the destructor of classeur can
        // change it.
        if (e != LXW_NO_ERROR)
            return echec(erreur, chemin, raisonClasseur(e, errno));
    }
    QByteArray octets;
    // The target is touched only if the whole workbook was read back.
    if (!readWholeFile(temporaire, octets, erreur) || !writeFileAtomically(chemin, octets, erreur))
        return false;
    if (avancement)
        avancement(total, total);
    return true;
}

QString ExportTableur::texteTabule(const TableTypee &table)
{
    const QChar decimal = Formats::courant().separateurDecimal();
    const auto cellule = [decimal](const QVariant &v) -> QString {
        switch (v.typeId()) {
        case QMetaType::Double:
            // + 0.0: a negative amount that rounds to nothing shows as 0,00, not -0,00.
            return QString::number(montants::arrondi(v.toDouble()) + 0.0, 'f', 2).replace(QLatin1Char('.'), decimal);
        case QMetaType::Int:
        case QMetaType::QDate:
            return TableTypee::texteCellule(v);
        default:
            // A tab or line break inside a text would start a new cell or row. Each character is
            // replaced by one space, so "\r\n" gives two.
            return v.toString().replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    };
    QString texte;
    const auto ligne = [&](const QList<QVariant> &cellules) {
        for (qsizetype c = 0; c < cellules.size(); ++c) {
            if (c > 0)
                texte += QLatin1Char('\t');
            texte += cellule(cellules[c]);
        }
        texte += QLatin1Char('\n');
    };
    if (!table.entetes.isEmpty())
        ligne(QList<QVariant>(table.entetes.begin(), table.entetes.end()));
    for (const QList<QVariant> &l : table.lignes)
        ligne(l);
    return texte;
}

TableTypee ExportTableur::depuisSnapshot(const TableSnapshot &snapshot)
{
    TableTypee t;
    t.entetes = snapshot.entetes;
    t.largeurs = snapshot.largeurs;
    // Each cell becomes a text QVariant, so amounts already formatted in the snapshot are exported
    // as texts, not as numbers.
    for (const QStringList &ligne : snapshot.lignes)
        t.lignes.append(QList<QVariant>(ligne.begin(), ligne.end()));
    return t;
}

TableTypee ExportTableur::depuisBalance(const Balance &balance)
{
    TableTypee t;
    // Column 0 holds only section marks and is skipped, in the widths as in the rows, so both stay
    // aligned.
    for (int c = 1; c < Balance::nombreColonnes; ++c)
        t.largeurs << Balance::largeurs[c];
    for (const Balance::Ligne &l : balance.lignes()) {
        QList<QVariant> cellules;
        for (int c = 1; c <= 3; ++c)
            cellules << l.cellules[c].toString();
        for (int c = 4; c < Balance::nombreColonnes; ++c) {
            const QVariant &v = l.cellules[c];
            if (l.genre == Balance::Ligne::Genre::Entete) {
                // The headings the window shows over the figures ("HT", "Taux" ...).
                cellules << v.toString();
                continue;
            }
            // Cells without a double, such as the rate of a total row or columns 8 to 10 of the
            // quotes, are read from their text. Every figure cell below a heading thus leaves here
            // as a number, never as an invalid value.
            const double nombre = v.typeId() == QMetaType::Double ? v.toDouble() : util::lectureSouple(v.toString());
            // Amounts as the window shows them, to the cent; the rate as it stands.
            cellules << (c == Balance::colonneTaux ? nombre : util::arrondiPair(nombre));
        }
        t.lignes.append(cellules);
    }
    return t;
}
