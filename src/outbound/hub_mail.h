#pragma once

#include "common/globals.h"

namespace quoribbs {

/// Hands this run's outbound score file, and on days 1 to 3 the Hall of Fame
/// data file, to the mailer for the hub.
void MailToHub(Globals& g);

}  // namespace quoribbs
