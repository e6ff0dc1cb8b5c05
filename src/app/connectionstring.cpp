#include "connectionstring.h"

using namespace Qt::StringLiterals;

namespace App {

QString ConnectionString::build(const ConnectionValues &values, const QString &workstation)
{
    return u"Provider=SQLOLEDB.1;Password="_s + values.password
        + u";Persist Security Info=True;User ID="_s + values.userName
        + u";Initial Catalog="_s + values.database
        + u";Data Source="_s + values.dataSource
        + u";"_s
        + u"Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;Workstation ID="_s
        + workstation
        + u";Use Encryption for Data=False;Tag with column collation when possible=False"_s;
}

QString ConnectionString::directoryDataSource(const QString &serverIp, const QString &sqlInstance,
                                              int sqlPort)
{
    return serverIp + u'\\' + sqlInstance + u',' + QString::number(sqlPort);
}

} // namespace App
