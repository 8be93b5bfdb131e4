#pragma once

class PSettings;

// The user's consent to usage-data collection: only a settings object that says
// "sendInfoCollectAll" is true allows it. Without settings the choice is unknown, and unknown is
// no consent. Every usage post and record asks this one question.
bool isUsageCollectionAllowed(const PSettings *settings);
