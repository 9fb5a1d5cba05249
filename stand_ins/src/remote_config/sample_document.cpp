/*
 * Supplies the configuration document that the remote-configuration service writes to disk when it
 * finds none. Changing it therefore has no effect where a document already exists.
 */
#include "stand_ins/remote_config_settings.h"

namespace StandIns {

// The view is of a literal, so it stays valid for the whole run. Ids and keys inside refer to each
// other and must change together: "condition_id" 1 of assistantTextSpeed names the condition for
// GB, with 0.08 in place of 0.1, and both variants name the parameter targetBubbleTapsCount.
std::string_view SampleRemoteConfigDocument() {
    // Everything up to the closing delimiter is data; a comment in there would end up in the JSON.
    return R"({
  "remote_config": {
    "parameters": [
      {"id": 1, "key": "assistantTextSpeed", "value": 0.1, "description": "seconds per letter",
       "conditions": [{"condition_id": 1, "value": 0.08}]},
      {"id": 2, "key": "suggestionsCount", "value": 3, "description": "suggestion bubbles",
       "conditions": []},
      {"id": 3, "key": "targetBubbleTapsCount", "value": 5, "description": "taps the greeting asks for",
       "conditions": []},
      {"id": 4, "key": "isSpeechSynthesizedOnServer", "value": true,
       "description": "the relay speaks the pet's answers; off, the device does", "conditions": []}
    ],
    "conditions": [
      {"id": 1, "name": "Faster text in Britain", "priority": 1,
       "segments": [{"id": 1, "type": "string", "value": ["GB"], "option": "geo_country", "condition": "="}],
       "performed_events": []}
    ]
  },
  "experiments": [
    {"id": 1, "name": "Greeting taps", "description": "fewer taps for the greeting", "status": "running",
     "new_users_only": false, "percentage": 100,
     "variants": [
       {"id": 1, "name": "control", "percentage": 50,
        "parameters": [{"key": "targetBubbleTapsCount", "use_default_value": true}]},
       {"id": 2, "name": "three taps", "percentage": null,
        "parameters": [{"key": "targetBubbleTapsCount", "value": 3, "use_default_value": false}]}
     ],
     "segments": [{"id": 2, "type": "version", "value": ["0.1"], "option": "app_version", "condition": ">="}],
     "performed_events": []}
  ]
}
)";
}

}  // namespace StandIns
