// What makes the page an app over http(s): its manifest, for a home screen, and the worker
// that keeps its folder for offline play (doc/webapp.md).
import { files } from "../page-facts.json";
import { FROM_FILE } from "./page.mjs";

function addLink(rel, href) {
  const link = document.createElement("link");
  link.rel = rel;
  link.href = href;
  document.head.append(link);
}

// Over http(s), once the game first waits, the page offers itself as an app. Opened from its
// file it asks for neither, which no browser would take from there.
export function offerApp() {
  if (FROM_FILE) return;
  addLink("manifest", files.manifest);
  addLink("apple-touch-icon", files.homeScreenIcon);
  // Only a secure context (https, or this machine) has service workers.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register(files.worker).catch((error) => {
      console.warn("Quorvane will not play offline:", error);
    });
  }
}
