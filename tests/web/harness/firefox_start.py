"""Firefox ESR as the web tests start it, driven or read by a screen reader: a fresh profile
of its own that asks nothing at its first start and makes no connection of its own."""

import json

FIREFOX = "/usr/bin/firefox-esr"
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.search.update": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}


def write_profile(profile, more=None):
    """Sets the profile folder's preferences: PREFERENCES, and more (a dict) besides."""
    preferences = dict(PREFERENCES, **(more or {}))
    (profile / "user.js").write_text(
        "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in preferences.items())
    )


def command(profile, *arguments):
    """The command that starts Firefox on the profile folder, apart from any other Firefox
    of the user's, with arguments after."""
    return [FIREFOX, "--no-remote", "--new-instance", "--profile", str(profile), *arguments]
