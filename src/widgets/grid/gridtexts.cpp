/*
 * Holds the grid's English texts with their Turkish counterparts and looks one up by the other.
 * The table is a single static list that entries() exposes in its written order, while text()
 * searches a hash built from that same list on first use. A new text therefore needs just one new
 * row, and both ways of reading pick it up. Nothing changes the table or the hash after they are
 * built.
 */
#include "gridtexts.h"

#include <QHash>

namespace Widgets {

namespace {

// English text -> Turkish text. The first InstalledCount rows are the installed table in its
// order; "AND" and "OR" occur twice there (the custom filter and the filter builder).
const QList<GridTexts::Entry> &table()
{
    // Row order matters to readers of entries(), because the installed rows are told from the
    // later ones by position alone. A row added among the first ones shifts that border, so
    // InstalledCount has to move with it. Placeholders and marks such as %s, the line break, the &
    // before a letter and the *.flt pattern are plain characters here and stand in both columns,
    // so a changed translation has to keep them.
    static const QList<GridTexts::Entry> rows = {
        {u"You cannot create recursive levels", u"Kendini içeren seviye oluşturamazsınız"},
        {u"Delete record?", u"Kayıt silinsin mi ?"},
        {u"Delete all selected records?", u"Seçili tüm kayıtlar silinsin mi ?"},
        {u"<No data to display>", u"<Gösterilecek kayıt yok>"},
        {u"Click here to add a new row", u"Yeni satır eklemek için buraya tıklayın"},
        {u"<Filter is Empty>", u"<Filtre boş>"},
        {u"Customization", u"Özelleştirme"},
        {u"Columns", u"Sütunlar"},
        {u"Drag a column header here to group by that column",
         u"Gruplamak istediğiniz kolonu buraya sürükleyin"},
        {u"Customize...", u"Özelleştir"},
        {u"Click here to show/hide/move columns", u"Görünür sütunları seçmek için tıklayın"},
        {u"Bands", u"Bantlar"},
        {u"Click here to show/hide/move bands", u"Görünür bantları seçmek için tıklayın"},
        {u"Rows", u"Satırlar"},
        {u"Missing an intermediary component!\r\nPlease add a %s component to the form.",
         u"Ara bileşen eksik!\r\nLütfen forma bir %s bileşeni ekleyin."},
        {u"Grid control does not exist", u"Tablo bileşeni bulunamadı"},
        {u"Component does not exist", u"Bileşen bulunamadı"},
        {u"Import error", u"İçe aktarma hatası"},
        {u"Grid view does not exist", u"Tablo görünümü bulunamadı"},
        {u"equals", u"eşit"},
        {u"does not equal", u"eşit değil"},
        {u"is less than", u"küçük"},
        {u"is less than or equal to", u"küçük veya eşit"},
        {u"is greater than", u"büyük"},
        {u"is greater than or equal to", u"büyük veya eşit"},
        {u"like", u"içerir"},
        {u"not like", u"içermez"},
        {u"between", u"arasında"},
        {u"not between", u"arasında değil"},
        {u"in", u"içinde"},
        {u"not in", u"içinde değil"},
        {u"is yesterday", u"dün"},
        {u"is today", u"bugün"},
        {u"is tomorrow", u"yarın"},
        {u"is last week", u"geçen hafta"},
        {u"is last month", u"geçen ay"},
        {u"is last year", u"geçen yıl"},
        {u"is this week", u"bu hafta"},
        {u"is this month", u"bu ay"},
        {u"is this year", u"bu yıl"},
        {u"is next week", u"gelecek hafta"},
        {u"is next month", u"gelecek ay"},
        {u"is next year", u"gelecek yıl"},
        {u"and", u"ve"},
        {u"or", u"veya"},
        {u"not", u"değil"},
        {u"blank", u"boş"},
        {u"is blank", u"boşluk"},
        {u"is not blank", u"boş değil"},
        {u"begins with", u"ile başlayan"},
        {u"does not begin with", u"ile başlamayan"},
        {u"ends with", u"ile biten"},
        {u"does not end with", u"ile bitmeyen"},
        {u"contains", u"içeren"},
        {u"does not contain", u"içermeyen"},
        {u"(All)", u"Hepsi"},
        {u"(Custom...)", u"Özel..."},
        {u"(Blanks)", u"(Boş olanlar)"},
        {u"(NonBlanks)", u"(Boş olmayanlar)"},
        {u"AND", u"VE"},
        {u"OR", u"VEYA"},
        {u"NOT AND", u"VE DEĞİL"},
        {u"NOT OR", u"VEYA DEĞİL"},
        {u"Filter", u"Filtre"},
        {u"Add &Condition", u"&Koşul Ekle"},
        {u"Add &Group", u"&Grup Ekle"},
        {u"&Remove Row", u"Satırı &Sil"},
        {u"Clear &All", u"&Tümünü Temizle"},
        {u"press the button to add a new condition", u"yeni koşul eklemek için düğmeye basın"},
        {u"applies to the following conditions", u"aşağıdaki koşullara uygulanır"},
        {u"<root>", u"<kök>"},
        {u"<empty>", u"<boş>"},
        {u"Can't build filter from source", u"Kaynaktan filtre oluşturulamıyor"},
        {u"Custom Filter", u"Özel Filtre"},
        {u"Invalid value", u"Geçersiz değer"},
        {u"Use", u"kullanın"},
        {u"to represent any single character", u"tek bir karakterin yerine"},
        {u"to represent any series of characters", u"bir karakter dizisinin yerine"},
        {u"AND", u"VE"},
        {u"OR", u"VEYA"},
        {u"Show rows where:", u"Satırları goster"},
        {u"Filter builder", u"Filtre hazırlayıcı"},
        {u"untitled.flt", u"isimsiz.flt"},
        {u"Open an existing filter", u"Kayıtlı bir filtre aç"},
        {u"Save the active filter to file", u"Etkin filtreyi dosyaya kaydet"},
        {u"&Save As...", u"&Farklı Kaydet..."},
        {u"&Open...", u"&Aç..."},
        {u"&Apply", u"&Uygula"},
        {u"OK", u"Tamam"},
        {u"Cancel", u"İptal"},
        {u"Filters (*.flt)|*.flt", u"Filtreler (*.flt)|*.flt"},

        // The grid's own menus and bars, beyond the installed table.
        {u"Best Fit", u"En Uygun Genişlik"},
        {u"Best Fit (all columns)", u"En Uygun Genişlik (tüm sütunlar)"},
        {u"Sort Ascending", u"Artan Sırala"},
        {u"Sort Descending", u"Azalan Sırala"},
        {u"Clear Sorting", u"Sıralamayı Kaldır"},
        {u"Clear Filter", u"Filtreyi Temizle"},
        {u"Value", u"Değer"},
        {u"Values separated by ;", u"Değerleri ; ile ayırın"},
        {u"Expand", u"Genişlet"},
        {u"Collapse", u"Daralt"},
    };
    return rows;
}

} // namespace

// The reference stays valid for the rest of the program, since the list is a function-local
// static. The entries point at string literals, so even a copied Entry keeps valid pointers.
const QList<GridTexts::Entry> &GridTexts::entries()
{
    return table();
}

// The match is exact, including case, punctuation and & marks: "and" gives "ve" while "AND" gives
// "VE". Changing an English text in the table means changing each caller that passes it, or that
// caller gets its English text back. Placeholders are returned as they stand, so the caller fills
// in %s.
QString GridTexts::text(const QString &english)
{
    // Built on the first call and reused after that, so a lookup costs one hash search instead of
    // a walk through the table. The language guarantees that a static local is initialised once,
    // even when threads arrive together.
    static const QHash<QString, QString> byEnglish = [] {
        QHash<QString, QString> map;
        // A later row replaces an earlier one with the same English text. The repeated "AND" and
        // "OR" carry the same Turkish in both places, so the outcome does not depend on which row
        // wins. Giving one of the pair a different translation would make the later row apply
        // everywhere.
        for (const Entry &entry : table())
            map.insert(QString::fromUtf16(entry.english), QString::fromUtf16(entry.turkish));
        return map;
    }();
    // The second argument is the fallback, so an unknown text comes back unchanged rather than
    // empty.
    return byEnglish.value(english, english);
}

} // namespace Widgets
