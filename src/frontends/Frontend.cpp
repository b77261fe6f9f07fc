// Shared front-end helper.
#include "frontends/Frontend.h"

namespace frontends {

void PresentMachine(Frontend& frontend, pc::Machine& machine) {
  for (const pc::Tone& t : machine.speaker.Take()) frontend.Tone(t);
  frontend.Present(machine);
}

}  // namespace frontends
