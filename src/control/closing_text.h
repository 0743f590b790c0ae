// The text printed on the screen after the last window has gone, and the print-out of
// the document file it offers.
#pragma once

// Text mode, screen cleared, colour 7, position (1, 1). On a day whose date_number is a
// multiple of 9 an extra page comes first. "P" prints the document file.
void show_closing_text();
// Asks for the printer to be made ready, then hands the document file to the spooler.
void print_document_file();
