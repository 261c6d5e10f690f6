// SPDX-License-Identifier: MIT
#pragma once
// The authored content as the game will see it: the taxonomy after its renumbering, the
// questions after their conversion, and the pictures available.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/content/json_server_response_class.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"

namespace packtool {

struct DroppedItem {
  int position = 0;  // among the source's items, from 0
  std::string name;
  std::string why;
};

struct ContentSet {
  std::shared_ptr<vornix::TaxonomyPack> taxonomy = std::make_shared<vornix::TaxonomyPack>();
  std::vector<DroppedItem> droppedItems;
  std::shared_ptr<vornix::QuestionPack> questions = std::make_shared<vornix::QuestionPack>();
  std::map<int, std::vector<std::string>> questionFiles;  // question id -> the files that define it
  std::set<std::string> imageKeys;                        // file names of the pictures folder
};

// Question files of a content folder ("questions/*.xml"), in name order.
std::vector<std::filesystem::path> QuestionFiles(const std::filesystem::path& contentDir);

// All question documents as one source document, in file order; date and uid from the first.
vornix::JsonServerResponseClass MergeQuestionDocuments(const std::vector<std::filesystem::path>& files,
                                                       std::map<int, std::vector<std::string>>* origins = nullptr);

// Reads taxonomy.xml, questions/*.xml and the names in images/. XML errors raise with the file named.
ContentSet LoadContentFolder(const std::filesystem::path& contentDir);

std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace packtool
