/*
 * Reads and advances the document numbers kept in the database, over one borrowed dataset that
 * both methods close and reopen, so whatever the owner had open there is lost. Leer_Consecutivo
 * finds out whether a document is numbered and then looks up its current number;
 * Actualizar_Consecutivo finds the document's sequence and adds one to it. Reading reserves
 * nothing: the stored number is the next to give, and stays so until an advance succeeds. Database
 * exceptions end inside the methods and come back as a code or as false.
 */
#include "ancestors/process/DocumentNumbering.h"

#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace tavrin {
namespace {

// The three kinds of sequence, each with its own names for the same values: a statement names a parameter once.
const QString CurrentNumber = QStringLiteral(
    "SELECT C.NUM_CONS AS NUM_CONS, 0 AS MAX_CONS FROM GN_DOCUM D, GN_CONSE C"
    " WHERE D.COD_EMPR = :EMPRESAP AND D.COD_DOCU = :DOCUMENTOP AND D.CON_LINE = 'S'"
    " AND C.COD_EMPR = D.COD_EMPR AND C.COD_CONS = D.COD_CONS AND C.PER_CONS = 'P'"
    " UNION ALL"
    " SELECT P.NUM_CONS AS NUM_CONS, P.MAX_CONS AS MAX_CONS FROM GN_DOCUM D, GN_CONSE C, GN_PERCO P"
    " WHERE D.COD_EMPR = :EMPRESAA AND D.COD_DOCU = :DOCUMENTOA AND D.CON_LINE = 'S'"
    " AND C.COD_EMPR = D.COD_EMPR AND C.COD_CONS = D.COD_CONS AND C.PER_CONS = 'A'"
    " AND P.COD_EMPR = C.COD_EMPR AND P.COD_CONS = C.COD_CONS AND P.ANO_PERI = :ANOA AND P.MES_PERI = 0"
    " UNION ALL"
    " SELECT P.NUM_CONS AS NUM_CONS, P.MAX_CONS AS MAX_CONS FROM GN_DOCUM D, GN_CONSE C, GN_PERCO P"
    " WHERE D.COD_EMPR = :EMPRESAM AND D.COD_DOCU = :DOCUMENTOM AND D.CON_LINE = 'S'"
    " AND C.COD_EMPR = D.COD_EMPR AND C.COD_CONS = D.COD_CONS AND C.PER_CONS = 'M'"
    " AND P.COD_EMPR = C.COD_EMPR AND P.COD_CONS = C.COD_CONS AND P.ANO_PERI = :ANOM AND P.MES_PERI = :MESM");

} // namespace

// Two queries are needed because an empty answer from CurrentNumber alone could not tell an
// unknown document from a missing period. The date matters for yearly and monthly sequences, not
// for "P".
int DocumentNumbering::Leer_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept
{
    try {
        statements_.Close();
        statements_.OpenWith(
            QStringLiteral("SELECT CON_LINE FROM GN_DOCUM WHERE COD_EMPR = :EMPRESA AND COD_DOCU = :DOCUMENTO"),
            {{QStringLiteral("EMPRESA"), int(company)}, {QStringLiteral("DOCUMENTO"), int(document)}});
        if (statements_.IsEmpty())
            return Failed;
        if (Trim(statements_.FieldByName(QStringLiteral("CON_LINE")).AsString()) == u"N")
            return NotNumbered;
        statements_.Close();
        // Each part of the union asks for a different PER_CONS, so a sequence is answered by the
        // part of its own kind. The "P" part needs no period row and gives 0 as its maximum.
        statements_.OpenWith(CurrentNumber, {{QStringLiteral("EMPRESAP"), int(company)},
                                             {QStringLiteral("DOCUMENTOP"), int(document)},
                                             {QStringLiteral("EMPRESAA"), int(company)},
                                             {QStringLiteral("DOCUMENTOA"), int(document)},
                                             {QStringLiteral("ANOA"), date.Year()},
                                             {QStringLiteral("EMPRESAM"), int(company)},
                                             {QStringLiteral("DOCUMENTOM"), int(document)},
                                             {QStringLiteral("ANOM"), date.Year()},
                                             {QStringLiteral("MESM"), date.Month()}});
        if (statements_.IsEmpty())
            return NoPeriod;
        const int number = statements_.FieldByName(QStringLiteral("NUM_CONS")).AsInteger();
        const int maximum = statements_.FieldByName(QStringLiteral("MAX_CONS")).AsInteger();
        statements_.Close();
        // A maximum of 0 means that there is no limit. Otherwise the limit itself may still be
        // given: with a maximum of 500, number 500 is returned and 501 becomes Exhausted.
        if (maximum == 0)
            return number;
        return number <= maximum ? number : Exhausted;
    } catch (const std::exception &) {
        return Failed;
    }
}

bool DocumentNumbering::Actualizar_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept
{
    try {
        statements_.Close();
        statements_.OpenWith(
            QStringLiteral("SELECT D.CON_LINE AS CON_LINE, D.COD_CONS AS COD_CONS, C.PER_CONS AS PER_CONS"
                           " FROM GN_DOCUM D LEFT OUTER JOIN GN_CONSE C"
                           " ON C.COD_EMPR = D.COD_EMPR AND C.COD_CONS = D.COD_CONS"
                           " WHERE D.COD_EMPR = :EMPRESA AND D.COD_DOCU = :DOCUMENTO"),
            {{QStringLiteral("EMPRESA"), int(company)}, {QStringLiteral("DOCUMENTO"), int(document)}});
        // The outer join keeps the document's row even when its sequence is missing, so an empty
        // answer means that there is no such document.
        if (statements_.IsEmpty())
            return false;
        if (Trim(statements_.FieldByName(QStringLiteral("CON_LINE")).AsString()) != u"S")
            return true;
        // Both values are copied before the dataset closes, since the update below runs on the
        // same dataset.
        const int sequence = statements_.FieldByName(QStringLiteral("COD_CONS")).AsInteger();
        const QString period = Trim(statements_.FieldByName(QStringLiteral("PER_CONS")).AsString()).left(1).toUpper();
        statements_.Close();

        TParams values{{QStringLiteral("EMPRESA"), int(company)}, {QStringLiteral("CONSECUTIVO"), sequence}};
        QString statement;
        if (period == u"P") {
            statement = QStringLiteral("UPDATE GN_CONSE SET NUM_CONS = NUM_CONS + 1"
                                       " WHERE COD_EMPR = :EMPRESA AND COD_CONS = :CONSECUTIVO");
        } else if (period == u"A" || period == u"M") {
            // The period's highest number may still be given; the advance beyond it is the last one.
            statement = QStringLiteral("UPDATE GN_PERCO SET NUM_CONS = NUM_CONS + 1"
                                       " WHERE COD_EMPR = :EMPRESA AND COD_CONS = :CONSECUTIVO AND ANO_PERI = :ANO"
                                       " AND MES_PERI = :MES AND NUM_CONS <= MAX_CONS");
            values.Add(QStringLiteral("ANO"), date.Year());
            // Yearly rows are kept under month 0: for a date in March 2024, "A" moves the row of
            // 2024 and 0, and "M" the row of 2024 and 3.
            values.Add(QStringLiteral("MES"), period == u"M" ? date.Month() : 0);
        } else {
            return false;
        }
        // With 500 stored and 500 as the maximum, the update moves the row to 501. The next call
        // finds 501 above the maximum, changes no row and answers false.
        statements_.SetCommandText(statement);
        statements_.Params().AssignValues(values);
        // An advance that moved nothing gave no number: the caller must not number a document with it.
        return statements_.Execute() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace tavrin
