#pragma once

#include <QString>

// The suite's names of the cloud client's top folders, by node type. The suite reads them from
// its settings ("cloudclient/logicalName/<type>"), with its own defaults.
namespace wcn {

enum CloudClientNodeType { PersonalDocuments = 1, CompanyDocuments = 7 };

QString logicalName(CloudClientNodeType type);

} // namespace wcn
