#pragma once

#include <QStringList>

namespace Data {
class StandInRegistry;
}

namespace DevDb {

// Registers a stand-in for every stored procedure the client calls on the ERP, under the
// procedure's name, taking the parameters the system passes as the server takes them: values by
// position fill the declared parameters in order, named ones (names without '@', matched without
// regard to case) the rest; more values than parameters, a name the procedure does not have or
// a parameter given twice is refused; one not given is NULL. They return the result columns the
// client reads:
//
//   stoksearch;1            @carigrupid (the customer's ID), @SFIELD
//   stoksearchALL;1         @carigrupid, @SFIELD1 .. @SFIELD10
//   stoksearchCATEGORY;1    @carigrupid, @SFIELD1 .. @SFIELD9
//                           the 21-field search row (see ProductSearch)
//   reklamsearch;1          @carigrupid, @SFIELD (the product's ID): the advertised product,
//                           priced for a customer group's ID or for a customer's ID, as its
//                           two callers pass (see ProductSearch::byProduct)
//   TVK_BASKET_INSERT;1     @INSUPD 1 inserts the customer's row for the product (or rewrites
//                           it when there is one: one row per customer and product), 0 updates
//                           the existing row and leaves the values not passed as they are;
//                           output @RETURNSTKHARID, the basket row's ID
//   MB_SIPARIS_INSERT_MT;1  the order header with FATURAID and IRSALIYEID -1; output @RETURNID
//   MB_SIPARIS_INSUPD_DT;1  an order line of @SIPFISID (which must exist); a line's ID in
//                           @RETURNID updates that line; output @RETURNID
//                           Both cut a text longer than its declared parameter to that length,
//                           as SQL Server passes procedure parameters.
//   TVK_B2BUSER_INSUPD;1    @INSUPD 0 inserts a user row, 1 updates the row of
//                           (@CARIID, @SIRANO): computer, name, password and state
//   IHC_EKSTRE;1            the statement rows (see AccountStatement)
//   IHC_USERPREVIEW         four values by position (customer ID, user number, product ID,
//                           picture name), declared @CARIID, @SIRANO, @STOKID, @PROGRAM_ADI:
//                           the product's picture into the user row's LASTIMAGE (NULL when the
//                           product has none)
//
// Procedures with a return value return 0. Database refusals (a text longer than its column
// where no parameter cuts it, an order line without its order) come back as errors with the
// database's text.
void registerEmbeddedProcedures(Data::StandInRegistry &registry);

// The procedure names registered, as the client calls them.
QStringList standInProcedureNames();

} // namespace DevDb
