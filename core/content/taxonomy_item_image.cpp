// SPDX-License-Identifier: MIT
// The category picture lives with the image pack: the content library stays free of pictures.
#include "core/content/image_pack.h"
#include "core/content/taxonomy_item.h"
#include "core/services/dependency_service.h"

namespace vornix {

std::shared_ptr<host::Sprite> TaxonomyItem::GetImageFromDS(ImagePack* imgPack) const {
  std::shared_ptr<ImagePack> registered;
  if (!imgPack) {
    registered = DependencyService::GetInstance<ImagePack>();
    imgPack = registered.get();
  }
  return imgPack ? imgPack->GetByUrl(img) : nullptr;
}

}  // namespace vornix
