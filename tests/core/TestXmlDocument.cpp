/*
 * Checks ParseXmlDocument, which builds a node tree or leaves Root empty with an Error text,
 * against well-formed, broken and oversized input and the limits passed as TXmlLimits.
 * LoadXmlDocument accepts regular files only. SaveXmlDocument writes through a callback given a
 * QXmlStreamWriter and reports failure as a TResult naming the path.
 */
#include "core/SaveFile.h"
#include "core/XmlDocument.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
TEST(XmlDocument, KeepsNodesButNotBlankText) {
    const TXmlDocument doc = ParseXmlDocument(
        "<?xml version=\"1.0\"?>\n<r a=\"1\">\n  <!-- c -->\n  <e b=\"&lt;x&gt;\"/>\n"
        "  text <![CDATA[ ]]><?pi data?></r>");
    ASSERT_TRUE(doc.Root) << doc.Error.toStdString();
    EXPECT_EQ(doc.Root->Name, QStringLiteral("r"));
    EXPECT_EQ(doc.Root->Attribute(QLatin1String("a")), QStringLiteral("1"));
    // Whitespace-only text between elements is dropped, leaving five children: the comment, the
    // element, "text ", the CDATA section and the instruction.
    ASSERT_EQ(doc.Root->Children.size(), 5u);
    EXPECT_EQ(doc.Root->Children[0].Kind, TXmlNode::xnComment);
    EXPECT_TRUE(doc.Root->Children[1].IsElement(u"e"));
    // Entity references in attribute values come back decoded.
    EXPECT_EQ(doc.Root->Children[1].Attribute(QLatin1String("b")), QStringLiteral("<x>"));
    EXPECT_EQ(doc.Root->Children[2].Kind, TXmlNode::xnText);
    EXPECT_EQ(doc.Root->Children[3].Kind, TXmlNode::xnText); // CDATA counts even when blank
    EXPECT_EQ(doc.Root->Children[4].Kind, TXmlNode::xnInstruction);
}

TEST(XmlDocument, RefusesHostileAndBrokenInput) {
    const QByteArray deep = QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40);
    const QByteArray many = "<r>" + QByteArray("<e/>").repeated(200) + "</r>";
    // The first limit bounds the size in bytes and the third the number of nodes. The 807-byte
    // "many" with 201 elements fits a size of 1024 but not 100 nodes, and fails a size of 100 even
    // with 1000 nodes allowed. The fourth limit bounds the attributes of any start tag, nested
    // ones included.
    const struct {
        const char* Name;
        QByteArray Data;
        TXmlLimits Limits;
    } cases[] = {
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<r>&c;&c;&c;&c;</r>",
         {}},
        {"external entity",
         "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
         {}},
        {"undeclared entity", "<r>&x;</r>", {}},
        {"truncated", "<r><e a=\"1\"", {}},
        {"two roots", "<r/><s/>", {}},
        {"empty", "", {}},
        {"text only", "just text", {}},
        {"duplicate attribute", "<r a=\"1\" a=\"2\"/>", {}},
        {"control character", "<r a=\"\x01\"/>", {}},
        {"too deep", deep, {}},
        {"too many nodes", many, {1024, 32, 100}},
        {"too large", many, {100, 32, 1000}},
        {"too many attributes", "<r a=\"1\" b=\"2\" c=\"3\"/>", {1024, 32, 100, 2}},
        {"too many attributes deeper",
         "<r><e/><!-- x --><e a='1' b='2' c='3'/></r>",
         {1024, 32, 100, 2}},
    };
    // Declared entities that grow by expansion, external entities and undeclared ones are each
    // refused, like the malformed input. Every failure leaves Root empty and Error non-empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TXmlDocument doc = ParseXmlDocument(c.Data, c.Limits);
        EXPECT_FALSE(doc.Root);
        EXPECT_FALSE(doc.Error.isEmpty());
    }
}

// Only the attributes of start tags count: not an "=" in a value, a comment, CDATA or an
// instruction, nor a ">" in a value.
TEST(XmlDocument, CountsOnlyTheAttributesOfTags) {
    // The root has exactly two attributes, which a limit of 2 allows; the "=" and ">" in values,
    // comment, CDATA, instruction and text add none.
    const TXmlDocument doc = ParseXmlDocument(
        "<?xml version=\"1.0\"?><r a=\"x=y>z\" b='=\"='><!-- = = = --><![CDATA[= = =]]>"
        "<?pi c=d e=f g=h?>a = b = c<e k=\"1\"/></r>",
        {1024, 32, 100, 2});
    ASSERT_TRUE(doc.Root) << doc.Error.toStdString();
    EXPECT_EQ(doc.Root->Attribute(QLatin1String("a")), QStringLiteral("x=y>z"));
}

TEST(XmlDocument, ReadsOnlyRegularFiles) {
    TTempHome home;
    EXPECT_FALSE(LoadXmlDocument(home.path() + QStringLiteral("/missing.xml")).Root);
    // A folder and a named pipe are refused along with a missing file; reading a pipe would wait
    // for a writer.
    EXPECT_FALSE(LoadXmlDocument(home.path()).Root);
    const QString fifo = home.path() + QStringLiteral("/fifo.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(LoadXmlDocument(fifo).Root);
    const QString file = home.writeFile(QStringLiteral("ok.xml"), "<r/>");
    EXPECT_TRUE(LoadXmlDocument(file).Root);
}

TEST(XmlDocument, SavesDeclaredUtf8AndReplacesAtomically) {
    TTempHome home;
    const QString path = home.writeFile(QStringLiteral("doc.xml"), "old");
    // The save replaces the earlier "old" content and begins with a declaration naming utf-8,
    // followed by the attribute's non-ASCII characters encoded as UTF-8.
    ASSERT_TRUE(SaveXmlDocument(path, [](QXmlStreamWriter& writer) {
                    writer.writeEmptyElement(QStringLiteral("r"));
                    writer.writeAttribute(QStringLiteral("n"), QStringLiteral("Ünï"));
                }).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(
        data.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r n=\"\xc3\x9cn\xc3\xaf\"/>"))
        << data.toStdString();
    // A target that cannot be replaced stays as it was.
    EXPECT_FALSE(WriteFileAtomic(home.path(), "x").ok());
    EXPECT_FALSE(WriteFileAtomic(home.path() + QStringLiteral("/no/such/dir/f"), "x").ok());
}

// A failed write names the file and the system's reason.
TEST(XmlDocument, FailedWriteNamesThePathAndTheReason) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/no/such/dir/f.xml");
    const TResult<> saved = SaveXmlDocument(
        path, [](QXmlStreamWriter& writer) { writer.writeEmptyElement(QStringLiteral("r")); });
    ASSERT_FALSE(saved.ok());
    // The text after this fixed prefix comes from the system, so only its presence is checked.
    const QString named = QStringLiteral("\"%1\" cannot be written: ").arg(path);
    EXPECT_TRUE(saved.error().startsWith(named)) << saved.error().toStdString();
    EXPECT_FALSE(saved.error().mid(named.size()).trimmed().isEmpty()) << "no reason given";
}
} // namespace
