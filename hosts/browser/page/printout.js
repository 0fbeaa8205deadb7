// The print-out: the bytes the course sent to "LPT1:" and their print view. "Print
// the summary" prints the view (a sheet a page, monospaced, 80 columns); "Save the
// printer file" downloads the bytes as they are.
export class Printout {
  constructor(view, printButton, saveLink) {
    this.view = view;
    this.saveLink = saveLink;
    printButton.addEventListener('click', () => window.print());
    this.printButton = printButton;
  }

  // All bytes so far, and the view: pages apart by form feeds, lines by line ends.
  update(bytes, text) {
    this.view.replaceChildren(...text.split('\f').map((page) => {
      const sheet = document.createElement('pre');
      sheet.textContent = page;
      return sheet;
    }));
    if (this.saveLink.href) URL.revokeObjectURL(this.saveLink.href);
    this.saveLink.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    this.printButton.hidden = this.saveLink.hidden = false;
  }
}
